#pragma once

// The layering check: scans every source and header under the top folders
// of the layer table and reports each #include "…" that breaks the rules.
//
// A library (qv_library) may include its own headers and those of the
// libraries it declares (DEPENDS) in lower layers: never a header of a
// higher layer, nor one of another library of its own layer (the feature
// libraries are peers), nor one of a library it does not declare. A program
// (tests, tools, benchmarks, the application) may include headers of the
// libraries it links, directly or through them. A header in a library's
// internal/ folder is private to it: only the library's own sources and its
// own test program include it (no allowance lets another through, nor a
// program that links the library). Every source must lie in a
// folder of the table. The table's allowances let listed edges through; an
// allowance that no include needs any more is reported too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

struct Violation {
    std::string file;     // from the repository root
    int line = 0;         // 1-based; 0 for the file as a whole
    std::string include;  // as written; empty when the file or the table is at fault
    std::string reason;

    bool operator==(const Violation&) const = default;
};

// "file:line: #include "x": reason", the form compilers use.
std::string describe(const Violation& violation);

// Checks the tree at `sourceRoot` against the table text, which is named
// `tableFile` in what is reported about the table itself.
std::vector<Violation> checkTree(const std::filesystem::path& sourceRoot, std::string_view tableText,
                                 std::string_view tableFile = "cmake/layers.txt");

// The library folders of the table that have no README.md beside their
// code, one violation each (the README's path, line 0). A file path of the
// table (app/main.cpp) names no folder and needs none. A table that does
// not parse is reported as checkTree reports it.
std::vector<Violation> checkReadmes(const std::filesystem::path& sourceRoot, std::string_view tableText,
                                    std::string_view tableFile = "cmake/layers.txt");

// The quoted includes of a source text: line number and the name written.
std::vector<std::pair<int, std::string>> quotedIncludes(std::string_view text);

}  // namespace layercheck
