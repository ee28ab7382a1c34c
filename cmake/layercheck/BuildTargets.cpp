/*
 * Turns the text of CMake files into a list of targets, then answers which target builds a file
 * and which target links another. Comments are stripped first, the rest is cut into commands with
 * their words, and add() turns the few commands it knows into entries of targets_. The lookups
 * compare names and folder paths as plain strings, so paths on both sides must be relative to the
 * source root and in normal form. They hand out pointers into targets_, which a later add() may
 * invalidate: take in all files first, then query.
 */
#include "cmake/layercheck/BuildTargets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "cmake/layercheck/LayerTable.h"

namespace layercheck {
namespace {

// One call as written. For the commands add() handles, args.front() is the target's name.
struct Command {
    std::string name;
    std::vector<std::string> args;
};

// Cuts each # comment up to the end of its line. Quotes are tracked because a # inside them is
// ordinary text.
std::string withoutComments(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escaped character is copied with its backslash, so \" does not end the quoted text
        // here; argumentsAt() drops the backslash later.
        if (c == '\\' && quoted && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (c == '#' && !quoted) {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stops on the newline and the outer one steps over it, so it is put
            // back to keep the words of two lines apart.
            out += '\n';
            continue;
        }
        out += c;
    }
    return out;
}

// The words between a command's parentheses, quotes removed. Nested
// parentheses (conditions) stay inside the words they belong to.
std::vector<std::string> argumentsAt(std::string_view text, std::size_t& at) {
    std::vector<std::string> args;
    std::string word;
    // `at` comes in just past the opening parenthesis, so one level is already open; it leaves
    // just past the matching closing one.
    int depth = 1;
    bool quoted = false;
    auto endWord = [&] {
        // Empty words are dropped: a run of spaces adds nothing, and neither does "".
        if (!word.empty()) args.push_back(std::move(word));
        word.clear();
    };
    for (; at < text.size() && depth > 0; ++at) {
        const char c = text[at];
        if (c == '\\' && quoted && at + 1 < text.size()) {
            word += text[++at];
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            endWord();
        } else if (!quoted && c == ')' && --depth == 0) {
            endWord();
        } else {
            // A closing parenthesis that leaves depth above 0 also lands here, already counted by
            // the test before. For "NOT (A))" depth goes 1, 2, 1, 0 and the words are NOT and (A).
            if (!quoted && c == '(') ++depth;
            word += c;
        }
    }
    return args;
}

// A command is a name followed by "(", with only spaces or tabs between. Its arguments are
// consumed with it, so a name inside them is not taken for another command.
std::vector<Command> commandsOf(std::string_view cmakeText) {
    const std::string text = withoutComments(cmakeText);
    std::vector<Command> commands;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!(std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        std::size_t open = end;
        while (open < text.size() && (text[open] == ' ' || text[open] == '\t')) ++open;
        if (open >= text.size() || text[open] != '(') {
            // Skips the whole word, so that its tail is not tried as a name.
            at = end;
            continue;
        }
        Command command{text.substr(at, end - at), {}};
        at = open + 1;
        command.args = argumentsAt(text, at);
        commands.push_back(std::move(command));
    }
    return commands;
}

// The words after `keyword` up to the next of `keywords`.
std::vector<std::string> section(const std::vector<std::string>& args, std::string_view keyword,
                                 const std::set<std::string_view>& keywords) {
    // From {kit, DEPENDS, render, net, NO_UNITY}, the keyword DEPENDS gives {render, net}. An
    // absent keyword gives an empty list.
    std::vector<std::string> words;
    auto it = std::find(args.begin(), args.end(), keyword);
    if (it == args.end()) return words;
    for (++it; it != args.end() && !keywords.contains(*it); ++it) words.push_back(*it);
    return words;
}

// A $ marks a variable or generator expression, whose value the text alone does not tell.
bool isGenerated(std::string_view path) { return path.find('$') != std::string_view::npos; }

// Normal form matters because targetOf() compares these strings with file paths: "a/b" and
// "../c.cpp" must give "a/c.cpp".
std::string joined(std::string_view folder, std::string_view path) {
    return std::filesystem::path(std::string(folder)).append(std::string(path)).lexically_normal().string();
}

}  // namespace

BuildTargets BuildTargets::read(const std::filesystem::path& sourceRoot, const std::vector<std::string>& topFolders) {
    BuildTargets targets;
    for (const auto& top : topFolders) {
        if (!std::filesystem::is_directory(sourceRoot / top)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot / top)) {
            if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt") files.push_back(entry.path());
        }
        // Directory iteration has no fixed order, while add() depends on order: the first
        // declaration of a name sets its kind and folder.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            targets.add(file.parent_path().lexically_relative(sourceRoot).string(), text.str());
        }
    }
    return targets;
}

// Finds or creates the entry. An existing one keeps its kind and folder. The reference holds only
// until the next new target, since push_back may move the vector's storage.
Target& BuildTargets::targetNamed(const std::string& name, Target::Kind kind, std::string_view folder) {
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.name == name; });
    if (it != targets_.end()) return *it;
    targets_.push_back(Target{name, kind, std::string(folder), {}, {}});
    return targets_.back();
}

void BuildTargets::add(std::string_view folder, std::string_view cmakeText) {
    static const std::set<std::string_view> kKeywords = {"DEPENDS", "EXCLUDE", "NO_UNITY", "SOURCES"};
    static const std::set<std::string_view> kScopes = {"PRIVATE", "PUBLIC", "INTERFACE"};
    for (const auto& command : commandsOf(cmakeText)) {
        if (command.args.empty()) continue;
        const std::string& name = command.args.front();
        if (command.name == "qv_library" || command.name == "qv_tests") {
            const auto kind = command.name == "qv_library" ? Target::Kind::Library : Target::Kind::Tests;
            auto& target = targetNamed(name, kind, folder);
            for (auto& link : section(command.args, "DEPENDS", kKeywords)) target.links.push_back(link);
        } else if (command.name == "qv_bench" || command.name == "add_executable") {
            const bool bench = command.name == "qv_bench";
            // A benchmark is stored under the prefixed name, so a later target_link_libraries has
            // to name it as bench_<name> to reach it.
            auto& target = targetNamed(bench ? "bench_" + name : name, Target::Kind::Program, folder);
            const auto sources = bench ? section(command.args, "SOURCES", kKeywords)
                                       : std::vector<std::string>(command.args.begin() + 1, command.args.end());
            for (const auto& source : sources) {
                if (!isGenerated(source)) target.sources.push_back(joined(folder, source));
            }
            if (bench) {
                for (auto& link : section(command.args, "DEPENDS", kKeywords)) target.links.push_back(link);
            }
        } else if (command.name == "target_link_libraries") {
            auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.name == name; });
            // Links are added only to targets already taken in; the command creates none.
            if (it == targets_.end()) continue;
            for (auto arg = command.args.begin() + 1; arg != command.args.end(); ++arg) {
                if (!kScopes.contains(*arg)) it->links.push_back(*arg);
            }
        }
    }
}

const Target* BuildTargets::find(std::string_view name) const {
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.name == name; });
    return it == targets_.end() ? nullptr : &*it;
}

const Target* BuildTargets::libraryIn(std::string_view folder) const {
    for (const auto& target : targets_) {
        if (target.kind == Target::Kind::Library && target.folder == folder) return &target;
    }
    return nullptr;
}

// The order of the steps decides: a program may list a file that lies in a library's folder, and
// its explicit claim wins over the folder.
const Target* BuildTargets::targetOf(std::string_view file, std::string_view tableFolder) const {
    for (const auto& target : targets_) {
        if (target.kind == Target::Kind::Program &&
            std::find(target.sources.begin(), target.sources.end(), file) != target.sources.end()) {
            return &target;
        }
    }
    // The deepest folder wins. a/tests/b/tests/x.cpp lies under the tests of both "a" and
    // "a/tests/b", and goes to the latter.
    const Target* tests = nullptr;
    for (const auto& target : targets_) {
        if (target.kind == Target::Kind::Tests && liesIn(file, target.folder + "/tests") &&
            (!tests || target.folder.size() > tests->folder.size())) {
            tests = &target;
        }
    }
    if (tests) return tests;
    const std::string folder(tableFolder);
    // Files under tests/ or tools/ that were not claimed above must not pass for part of the
    // library, or they would be held to its rules.
    if (liesIn(file, folder + "/tests") || liesIn(file, folder + "/tools")) return nullptr;
    for (const auto& target : targets_) {
        if (target.kind == Target::Kind::Library && target.folder == folder) return &target;
    }
    return nullptr;
}

bool BuildTargets::linksDirectly(const Target& from, const Target& to) const {
    return std::find(from.links.begin(), from.links.end(), to.name) != from.links.end();
}

// Walks the links depth first from `from`. Names without a target, such as outside libraries, end
// the walk, and only libraries are followed further.
bool BuildTargets::links(const Target& from, const Target& to) const {
    std::vector<const Target*> pending{&from};
    std::set<const Target*> seen{&from};
    while (!pending.empty()) {
        const Target* at = pending.back();
        pending.pop_back();
        if (linksDirectly(*at, to)) return true;
        for (const auto& name : at->links) {
            const Target* next = find(name);
            // `seen` lets each library in once, so the walk ends even when libraries link each
            // other in a circle.
            if (next && next->kind == Target::Kind::Library && seen.insert(next).second) pending.push_back(next);
        }
    }
    return false;
}

}  // namespace layercheck
