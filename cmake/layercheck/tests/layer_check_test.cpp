/*
 * Runs the layer checker over two trees: the real one at QV_SOURCE_DIR, and a small one that
 * LayerFixtureTest writes to a temporary folder. The fixture tree keeps to kTable, so a test
 * changes a file or the table and then compares the whole list of violations; an extra report
 * fails it just as a missing one does. Tests that loop over planted includes put the changed file
 * back after each case, because the next case starts from the same tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmake/layercheck/LayerCheck.h"

namespace fs = std::filesystem;
using layercheck::Violation;

namespace {

// A file that cannot be opened reads as an empty string, which is why the tests of the real tree
// assert that the table is not empty before they check anything.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LayerCheckTest, TheTreeKeepsToItsLayerTable) {
    const fs::path root = QV_SOURCE_DIR;
    const std::string table = readFile(root / "cmake/layers.txt");
    ASSERT_FALSE(table.empty());
    // Each violation is added as its own failure, so one run lists them all.
    for (const auto& violation : layercheck::checkTree(root, table)) ADD_FAILURE() << describe(violation);
}

TEST(LayerCheckTest, EveryLibraryFolderOfTheTreeHasItsReadme) {
    const fs::path root = QV_SOURCE_DIR;
    const std::string table = readFile(root / "cmake/layers.txt");
    ASSERT_FALSE(table.empty());
    for (const auto& violation : layercheck::checkReadmes(root, table)) ADD_FAILURE() << describe(violation);
}

// A small tree of two platform layers, two app libraries and two peer
// features, which keeps to its table until a test plants an include.
class LayerFixtureTest : public ::testing::Test {
protected:
    // Sets up the tree anew for each test, so what one test writes never reaches another.
    LayerFixtureTest() {
        std::string pattern = (fs::temp_directory_path() / "qv-layers-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so pattern holds the name of the new
        // folder afterwards.
        if (::mkdtemp(pattern.data())) root = pattern;
        write("platform/base/CMakeLists.txt", "qv_library(platform_base DEPENDS Threads::Threads)\n");
        write("platform/base/Value.h", "#pragma once\n#include <string>\n");
        // The qv_tests call runs over two lines with a comment in the middle, which gives the
        // check more than the simplest form of a CMake call to read.
        write("platform/ui/CMakeLists.txt",
              "qv_library(platform_ui DEPENDS platform_base)\n"
              "target_link_libraries(platform_ui PRIVATE PkgConfig::CAIRO)\n"
              "qv_tests(platform_ui_tests DEPENDS platform_ui # the view tests\n"
              "         GTest::gtest_main)\n");
        write("platform/ui/View.h", "#pragma once\n#include \"platform/base/Value.h\"\n");
        write("platform/ui/internal/Draw.h", "#pragma once\n");
        write("platform/ui/View.cpp", "#include \"platform/ui/View.h\"\n#include \"internal/Draw.h\"\n");
        write("platform/ui/tests/view_test.cpp", "#include \"platform/ui/View.h\"\n#include \"platform/base/Value.h\"\n");
        write("app/util/CMakeLists.txt", "qv_library(app_util DEPENDS platform_ui platform_base)\n");
        write("app/util/Util.h", "#include \"platform/ui/View.h\"\n");
        write("app/kit/CMakeLists.txt", "qv_library(app_kit DEPENDS platform_ui)\n");
        write("app/kit/Kit.h", "#include \"platform/ui/View.h\"\n");
        write("app/news/CMakeLists.txt", "qv_library(app_news\n  DEPENDS app_kit app_util)\n");
        write("app/news/News.h", "#include \"app/kit/Kit.h\"\n#include \"app/util/Util.h\"\n");
        write("app/transit/CMakeLists.txt", "qv_library(app_transit DEPENDS app_kit)\n");
        write("app/transit/Transit.h", "#include \"app/kit/Kit.h\"\n");
        write("app/CMakeLists.txt",
              "add_executable(quvimarsk main.cpp \"${PROJECT_SOURCE_DIR}/cmake/x.cpp\")\n"
              "target_link_libraries(quvimarsk PRIVATE app_news app_transit)\n");
        // The program links app_news and app_transit but includes a platform/base header. It
        // reaches platform_base through app_news and app_util, and the kept tree expects no report
        // for such an indirect dependency.
        write("app/main.cpp", "#include \"app/news/News.h\"\n#include \"platform/base/Value.h\"\n");
    }
    ~LayerFixtureTest() override {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the whole test program.
        fs::remove_all(root, ignored);
    }

    // Replaces the whole file and creates missing parent folders, so it also serves to restore a
    // saved text. The stream is a temporary that closes at the end of its statement, so the text
    // is on disk before the next read.
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    // Adds the include as the file's last line and returns that line's number.
    int plant(const std::string& file, const std::string& include) {
        std::string text = readFile(root / file) + "#include \"" + include + "\"\n";
        write(file, text);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // The extra lines go behind kTable, so they can be any table lines, faulty ones included.
    std::vector<Violation> check(const std::string& allowances = "") const {
        return layercheck::checkTree(root, kTable + allowances);
    }

    static constexpr const char* kTable =
        "# the fixture's layers\n"
        "layer platform/base\n"
        "layer platform/ui\n"
        "layer app/util\n"
        "layer app/kit\n"
        "layer app/news app/transit   # peers\n"
        "layer app/main.cpp\n";
    fs::path root;
};

TEST_F(LayerFixtureTest, AKeptTreeHasNothingToReport) { EXPECT_EQ(check(), std::vector<Violation>{}); }

TEST_F(LayerFixtureTest, EachBrokenRuleIsReportedWithTheFileTheLineAndTheInclude) {
    // The first three cases break the layer order and also lack the DEPENDS entry, yet one reason
    // is expected, the one about layers. The fourth keeps the order, since app/util is lower than
    // app/kit, so the missing DEPENDS is what remains to report.
    const struct {
        const char* what;
        std::string file;
        std::string include;
        std::string reason;
    } cases[] = {
        {"platform includes app", "platform/ui/View.h", "app/kit/Kit.h", "app/kit is a higher layer than platform/ui"},
        {"a lower library includes a higher one", "app/util/Util.h", "app/news/News.h",
         "app/news is a higher layer than app/util"},
        {"a feature includes its peer", "app/news/News.h", "app/transit/Transit.h",
         "app/transit is a peer of app/news in the same layer; peers never include each other"},
        {"a library includes one it does not declare", "app/kit/Kit.h", "app/util/Util.h",
         "app_kit does not declare app_util (DEPENDS in app/kit/CMakeLists.txt)"},
        {"a library includes test code", "platform/ui/View.cpp", "platform/ui/tests/view_test.cpp",
         "the header is not part of a library"},
        {"a test includes a library its program does not link", "platform/ui/tests/view_test.cpp",
         "app/util/Util.h", "platform_ui_tests does not link app_util"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = readFile(root / c.file);
        const int line = plant(c.file, c.include);
        EXPECT_EQ(check(), (std::vector<Violation>{{c.file, line, c.include, c.reason}}));
        write(c.file, before);
    }
}

// app_news_tests depends on app_news, which depends on app_kit, so a header in app/kit/tests is
// within its reach although it does not name app_kit_tests.
TEST_F(LayerFixtureTest, ATestMayShareTheFixturesOfALibraryItBuildsOnAndNoOther) {
    write("app/kit/CMakeLists.txt", "qv_library(app_kit DEPENDS platform_ui)\nqv_tests(app_kit_tests DEPENDS app_kit)\n");
    write("app/kit/tests/ScreenFixture.h", "#pragma once\n#include \"app/kit/Kit.h\"\n");
    write("app/news/CMakeLists.txt", "qv_library(app_news DEPENDS app_kit app_util)\nqv_tests(app_news_tests DEPENDS app_news)\n");
    write("app/news/tests/news_test.cpp", "#include \"app/kit/tests/ScreenFixture.h\"\n");
    EXPECT_EQ(check(), std::vector<Violation>{});

    // platform_ui_tests builds on platform_ui, which does not lead to app_kit. The reason names
    // the test program that owns the header, not the library beside it.
    const int line = plant("platform/ui/tests/view_test.cpp", "app/kit/tests/ScreenFixture.h");
    EXPECT_EQ(check(), (std::vector<Violation>{{"platform/ui/tests/view_test.cpp", line, "app/kit/tests/ScreenFixture.h",
                                                "platform_ui_tests does not link app_kit_tests"}}));
}

TEST_F(LayerFixtureTest, AnInternalHeaderIsIncludedOnlyByItsOwnLibraryAndItsOwnTests) {
    // The fixture declares no test program for app/kit, and the case of another library's tests
    // below needs one.
    write("app/kit/CMakeLists.txt", "qv_library(app_kit DEPENDS platform_ui)\nqv_tests(app_kit_tests DEPENDS app_kit)\n");
    write("app/kit/tests/kit_test.cpp", "#include \"app/kit/Kit.h\"\n");
    // The library's own source includes it beside itself (View.cpp, in the
    // fixture) or from the root, and its own tests from the root.
    plant("platform/ui/View.cpp", "platform/ui/internal/Draw.h");
    plant("platform/ui/tests/view_test.cpp", "platform/ui/internal/Draw.h");
    EXPECT_EQ(check(), std::vector<Violation>{});

    const std::string reason = "platform/ui/internal/ is private to platform_ui: only its own sources and tests include it";
    // All four files can reach platform_ui through what their targets declare or link, so the
    // report comes from the internal folder alone; neither a dependency nor an allowance opens it.
    const struct {
        const char* what;
        std::string file;
        std::string allowances;
    } cases[] = {
        {"a higher library that declares it", "app/util/Util.h", ""},
        {"a higher library allowed the edge", "app/util/Util.h", "allow app/util platform/ui\n"},
        {"another library's tests", "app/kit/tests/kit_test.cpp", ""},
        {"a program that links it", "app/main.cpp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = readFile(root / c.file);
        const int line = plant(c.file, "platform/ui/internal/Draw.h");
        auto found = check(c.allowances);
        // An allowance nothing else needs is reported too; only the include matters here.
        std::erase_if(found, [](const Violation& v) { return v.file == "cmake/layers.txt"; });
        EXPECT_EQ(found, (std::vector<Violation>{{c.file, line, "platform/ui/internal/Draw.h", reason}}));
        write(c.file, before);
    }
}

TEST_F(LayerFixtureTest, ASourceOutsideTheTableIsReported) {
    write("app/coach/Coach.h", "#pragma once\n");
    EXPECT_EQ(check(), (std::vector<Violation>{{"app/coach/Coach.h", 0, "", "lies in no folder of the layer table"}}));
}

TEST_F(LayerFixtureTest, AnAllowanceLetsItsEdgeThroughAndFailsOnceNothingNeedsIt) {
    // The comment at the end of the line is not part of the allowance: the expected reason quotes
    // the line without it.
    const std::string allowance = "allow app/news app/transit  # on its way out\n";
    const int allowanceLine = 8;
    EXPECT_EQ(check(allowance),
              (std::vector<Violation>{{"cmake/layers.txt", allowanceLine, "",
                                       "allow app/news app/transit: no include needs it any more; delete the line"}}));
    // The planted include breaks the peer rule and at the same time gives the allowance its use,
    // so neither is reported.
    plant("app/news/News.h", "app/transit/Transit.h");
    EXPECT_EQ(check(allowance), std::vector<Violation>{});
}

TEST_F(LayerFixtureTest, AFaultyTableIsReportedAtItsLine) {
    const struct {
        std::string lines;
        std::string reason;
    } cases[] = {
        {"allow app/news app/coach\n", "app/coach is not a folder of the table"},
        {"layer app/kit\n", "app/kit is listed twice"},
        {"lyer app/coach\n", "expected \"layer <folder>...\" or \"allow <from> <to>\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check(c.lines), (std::vector<Violation>{{"cmake/layers.txt", 8, "", c.reason}})) << c.lines;
    }
}

TEST_F(LayerFixtureTest, ALibraryFolderWithoutItsReadmeIsReportedAndAFileOfTheTableNeedsNone) {
    // app/transit is left out on purpose and is the one folder reported. app/main.cpp is in the
    // table too, but it names a file and so needs no README.
    for (const char* folder : {"platform/base", "platform/ui", "app/util", "app/kit", "app/news"}) {
        write(std::string(folder) + "/README.md", "# notes\n");
    }
    EXPECT_EQ(layercheck::checkReadmes(root, kTable),
              (std::vector<Violation>{{"app/transit/README.md", 0, "",
                                       "the library folder app/transit has no README.md (what it holds, its files "
                                       "by role, how its tests drive it)"}}));
    write("app/transit/README.md", "# notes\n");
    EXPECT_EQ(layercheck::checkReadmes(root, kTable), std::vector<Violation>{});
    // The READMEs are complete by now, so the one violation comes from the table, with the same
    // line and reason that checkTree gives.
    EXPECT_EQ(layercheck::checkReadmes(root, std::string(kTable) + "lyer app/coach\n"),
              (std::vector<Violation>{{"cmake/layers.txt", 8, "", "expected \"layer <folder>...\" or \"allow <from> <to>\""}}));
}

}  // namespace
