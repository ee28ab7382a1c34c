// quvimarsk-snapshot: draws a screen headlessly and writes it as PNG.
//
// It draws a screen from the screen registry (the built-in "demo" by
// default): composed screens that need no running application. The running
// application draws itself with `quvimarsk --snapshot OUT.png`.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"
#include "platform/render/ScreenRegistry.h"
#include "platform/render/TreeDump.h"

namespace {

constexpr const char* kUsage = R"(usage: quvimarsk-snapshot [options] OUTPUT.png

Draws a screen headlessly (no display needed) and writes it to OUTPUT.png at
the screen's point size (320x568 on the default device) times the scale.

options:
  --screen NAME   the registered screen to draw (default: demo)
  --scale S       pixels per point, 1 or 2 (default: the screen's scale, 2)
  --no-status-bar leave the status bar strip out
  --dump          also print the text dump of the screen on stdout
  --list          list the registered screens and exit
  --help          show this text and exit

Exit status: 0 when the PNG was written, 1 on a drawing or writing error,
2 on bad arguments.
)";

// An empty output doubles as "no path given yet", which parse() relies on to tell a first path
// from a second one.
struct Arguments {
    std::string screen = "demo";
    std::string output;
    render::RenderOptions render;
    bool dump = false;
    bool list = false;
    bool help = false;
};

// Fills args from left to right and returns false at the first argument it can't use, which main()
// turns into the usage text and status 2. When an option is repeated the last value wins, but a
// second output path is refused. "--dump a.png" passes, "--dump" alone fails for lack of a path,
// and "--list" alone passes.
bool parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument by advancing the loop's own index, so the loop doesn't read it
        // again as an option. It is taken whatever it looks like: "--screen --dump" asks for a
        // screen named "--dump". At the end of the list it gives null and leaves the index alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--list") {
            args.list = true;
        } else if (arg == "--dump") {
            args.dump = true;
        } else if (arg == "--no-status-bar") {
            args.render.statusBar = render::StatusBar::Hidden;
        } else if (arg == "--screen") {
            const char* v = value();
            if (!v) return false;
            args.screen = v;
        } else if (arg == "--scale") {
            const char* v = value();
            char* end = nullptr;
            double scale = v ? std::strtod(v, &end) : 0;
            // The test for a missing value must come first, because end is still null then and
            // can't be dereferenced. For "2x" strtod stops at the x, so *end isn't the terminator
            // and the text is refused; an empty text converts to 0 and fails the scale test.
            if (!v || *end != '\0' || scale <= 0 || scale > 4) return false;
            args.render.scale = scale;
        } else if (!arg.empty() && arg.front() == '-') {
            return false;
        } else if (args.output.empty()) {
            args.output = arg;
        } else {
            return false;
        }
    }
    return args.help || args.list || !args.output.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Tested after help, so "--help --list" prints only the usage text.
    if (args.list) {
        for (const auto& entry : render::registeredScreens()) {
            std::printf("%-16s %s\n", entry.name.c_str(), entry.description.c_str());
        }
        return 0;
    }
    auto entry = render::findScreen(args.screen);
    if (!entry) {
        std::fprintf(stderr, "quvimarsk-snapshot: no screen named \"%s\" (see --list)\n", args.screen.c_str());
        return 2;
    }
    render::installTreeRenderer();
    // Holds what build() returned until main() ends, so it outlives both the drawing and the dump
    // below.
    std::shared_ptr<void> keepAlive = entry->build();
    ui::ImagePtr image = render::renderScreen(args.render);
    if (args.dump) std::fputs(render::dumpScreen().c_str(), stdout);
    // A value here is the error text; an empty result means the PNG was written. The dump is
    // already out by then, so it appears even when writing fails.
    if (auto error = render::writePng(*image, args.output)) {
        std::fprintf(stderr, "quvimarsk-snapshot: %s\n", error->c_str());
        return 1;
    }
    std::fprintf(stderr, "quvimarsk-snapshot: wrote %s (%dx%d pixels)\n", args.output.c_str(), image->pixelWidth(),
                 image->pixelHeight());
    return 0;
}
