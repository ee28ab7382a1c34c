/*
 * Builds a private fontconfig configuration from the files of the text and symbol families and
 * puts it behind the Pango font maps and contexts that text is drawn with. The system
 * configuration is used only to locate the files; the result is cached once per process and
 * attached to each font map made here. Font maps are kept per thread, apart from those created for
 * a single context. If the text family is not installed, the configuration stays null and the maps
 * keep fontconfig's default.
 */
#include "platform/render/Fonts.h"

#include <cstdio>
#include <mutex>

#include "platform/render/PinnedPango.h"
#include "platform/render/internal/PinnedFonts.h"

namespace render {

namespace {

// Hinting and subpixel order change glyph shapes between machines; the
// pinned setup turns them off and asks for plain grey antialiasing.
constexpr const char* kRenderingRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <!-- Every family asked for is the text family: the symbol family below
       only fills in the characters the text family lacks. -->
  <match target="pattern">
    <edit name="family" mode="assign_replace"><string>WenQuanYi Micro Hei</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <!-- The family has one regular face: bold and italic are synthesised,
       as the system configuration would do it. -->
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>
  <!-- The family maps the degree signs U+2103 "℃" and U+2109 "℉" to empty
       glyphs: taken out of its coverage, they come from kSymbolFamily. -->
  <match target="scan">
    <test name="family"><string>WenQuanYi Micro Hei</string></test>
    <edit name="charset" mode="assign">
      <minus><name>charset</name><charset><int>0x2103</int><int>0x2109</int></charset></minus>
    </edit>
  </match>
</fontconfig>
)";

// Both members are unset when the text family is not installed; a non-null config implies a
// non-empty file. The symbol family has no influence on either.
struct PinnedConfig {
    FcConfig* config = nullptr;
    std::string file;
};

// Finds a family's file through the system configuration; empty when
// fontconfig substitutes another family for it.
std::string findFamilyFile(const char* wanted) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
    // Both substitution steps have to come before FcFontMatch(), which expects a completed
    // pattern. The null argument selects the current system configuration.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    // FcFontMatch() returns the nearest font even if the wanted family is absent, so success alone
    // proves nothing. Asking for "WenQuanYi Micro Hei" may yield "DejaVu Sans"; the name
    // comparison then fails and the result stays empty.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == wanted &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

PinnedConfig makePinnedConfig() {
    PinnedConfig pinned;
    pinned.file = findFamilyFile(kTextFamily);
    if (pinned.file.empty()) {
        std::fprintf(stderr, "render: font family \"%s\" is not installed (package fonts-wqy-microhei); "
                             "text uses fontconfig's default and snapshots will differ\n", kTextFamily);
        return pinned;
    }
    FcConfig* config = FcConfigCreate();
    // The rules must be loaded before the font files are added: the "scan" rule applies while a
    // file is being scanned, and in the other order the text family would keep its empty degree
    // glyphs. FcConfigCreate() starts without system fonts or rules, so nothing else can be
    // matched.
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRenderingRules), FcTrue);
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(pinned.file.c_str()));
    // Unlike the text family, this one is optional: without it the configuration is still used and
    // just the two degree signs are lost.
    const std::string symbols = findFamilyFile(kSymbolFamily);
    if (symbols.empty()) {
        std::fprintf(stderr, "render: font family \"%s\" is not installed (package fonts-dejavu-core); "
                             "\"℃\" and \"℉\" draw as nothing\n", kSymbolFamily);
    } else {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(symbols.c_str()));
    }
    pinned.config = config;
    return pinned;
}

// Made once per process and kept for its life (fontconfig objects are
// reference counted C objects; nothing is destroyed at exit).
const PinnedConfig& pinnedConfig() {
    static std::once_flag once;
    static PinnedConfig* pinned = nullptr;
    // Threads that arrive together wait for the first to finish, so the lookup runs once and its
    // warnings are printed once.
    std::call_once(once, [] { pinned = new PinnedConfig(makePinnedConfig()); });
    return *pinned;
}

}  // namespace

namespace detail {

// A new font map over the pinned fonts (the caller owns it).
static PangoFontMap* newPinnedFontMap() {
    // The FreeType backend is requested because only a fontconfig-based map can take the pinned
    // configuration. Where Pango lacks it, the platform's default map is used, and the type check
    // below skips the configuration if that map is of another kind.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) map = pango_cairo_font_map_new();
    if (FcConfig* config = pinnedConfig().config; config && PANGO_IS_FC_FONT_MAP(map)) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    }
    return map;
}

PangoFontMap* pinnedFontMap() {
    // Pango font maps are not shared between threads: one per thread.
    thread_local PangoFontMap* map = nullptr;
    if (!map) {
        map = newPinnedFontMap();
        // Pango keeps its default font map per thread too, so each thread that draws text has to
        // come through here once.
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    }
    return map;
}

// One object shared by all callers, who must neither change nor destroy it; Pango copies the
// options when they are set on a context. With metric hinting off, advances are not rounded to
// whole pixels, so line widths keep their proportions at different scales.
cairo_font_options_t* pinnedFontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        return o;
    }();
    return options;
}

}  // namespace detail

// The caller owns the context and must release it with g_object_unref(). It shares this thread's
// font map, so it should stay on the thread that created it.
PangoContext* createPinnedPangoContext() {
    PangoContext* context = pango_font_map_create_context(detail::pinnedFontMap());
    pango_cairo_context_set_font_options(context, detail::pinnedFontOptions());
    return context;
}

// The map made here belongs to this context alone and does not become the thread's default, so the
// context is not tied to the creating thread's map.
PangoContext* createPinnedPangoContextWithOwnFontMap() {
    PangoFontMap* map = detail::newPinnedFontMap();
    PangoContext* context = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it
    pango_cairo_context_set_font_options(context, detail::pinnedFontOptions());
    return context;
}

bool installPinnedFonts() {
    // Called for its side effect of creating the thread's map and making it the default. That
    // happens even when the function returns false; the result only tells whether the pinned
    // configuration is behind it.
    detail::pinnedFontMap();
    return pinnedConfig().config != nullptr;
}

std::string pinnedFontFile() { return pinnedConfig().file; }

}  // namespace render
