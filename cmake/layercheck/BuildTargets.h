#pragma once

// What the CMakeLists.txt files of the tree say about targets: each
// folder's library (qv_library) and test program (qv_tests), the
// benchmarks (qv_bench) and other programs (add_executable) with the files
// they list, and what each links (DEPENDS, target_link_libraries).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

struct Target {
    enum class Kind { Library, Tests, Program };
    std::string name;
    Kind kind = Kind::Library;
    std::string folder;                // of its CMakeLists.txt, from the repository root
    std::vector<std::string> sources;  // programs: the files they list, from the root
    std::vector<std::string> links;    // as written; names of outside libraries too
};

class BuildTargets {
public:
    // Reads every CMakeLists.txt under the given top folders of `sourceRoot`.
    static BuildTargets read(const std::filesystem::path& sourceRoot, const std::vector<std::string>& topFolders);
    // Takes in the targets of one CMakeLists.txt lying in `folder`.
    void add(std::string_view folder, std::string_view cmakeText);

    const Target* find(std::string_view name) const;
    // The library whose CMakeLists.txt lies in `folder`, if any.
    const Target* libraryIn(std::string_view folder) const;
    // The target that builds `file`: a program that lists it, else the test
    // program of a folder whose tests/ holds it, else the library made in
    // `tableFolder` (the file's folder of the layer table) when the file is
    // not in its tests/ or tools/. Nothing for a file no target claims.
    const Target* targetOf(std::string_view file, std::string_view tableFolder) const;
    // Whether `from` links `to`, directly or through the libraries it links.
    bool links(const Target& from, const Target& to) const;
    bool linksDirectly(const Target& from, const Target& to) const;

private:
    Target& targetNamed(const std::string& name, Target::Kind kind, std::string_view folder);

    std::vector<Target> targets_;
};

}  // namespace layercheck
