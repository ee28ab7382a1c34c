/*
 * Checks the quoted includes of a source tree against a layer table and the link lists of its
 * CMake targets. checkTree() parses the table and hands it to a Checker, which reads the targets,
 * walks the sources in sorted order and resolves each include to a file of the tree. Includer and
 * included file each become a Unit, a table folder plus the target that builds the file, and the
 * rules compare the two Units. Violations gather in found_, and uses of allowances in used_, which
 * is read only after the last file. checkReadmes() is a separate pass that needs only the table.
 */
#include "cmake/layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cmake/layercheck/BuildTargets.h"
#include "cmake/layercheck/LayerTable.h"

namespace fs = std::filesystem;

namespace layercheck {
namespace {

// Only files with these extensions are scanned for includes. The match is case-sensitive.
bool isSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns paths relative to the root, the form the table and the targets use. Sorting keeps the
// report in the same order from run to run.
std::vector<std::string> sourcesUnder(const fs::path& sourceRoot, const std::vector<std::string>& topFolders) {
    std::vector<std::string> files;
    for (const auto& top : topFolders) {
        // The directory iterator would throw on a folder that does not exist.
        if (!fs::is_directory(sourceRoot / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / top)) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                files.push_back(entry.path().lexically_relative(sourceRoot).string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where a quoted include leads, from the repository root: beside the
// including file when such a file exists, else from the root when the name
// starts with one of the table's top folders. Nothing for anything else
// (headers of outside libraries).
std::optional<std::string> resolve(const fs::path& sourceRoot, const std::string& file, const std::string& include,
                                   const std::vector<std::string>& topFolders) {
    // Normal form takes out "..", so that the table and targets can match the path: a/b/x.cpp
    // including "../c.h" gives a/c.h.
    const fs::path beside = (fs::path(file).parent_path() / include).lexically_normal();
    if (fs::exists(sourceRoot / beside)) return beside.string();
    const std::string top = include.substr(0, include.find('/'));
    if (std::find(topFolders.begin(), topFolders.end(), top) != topFolders.end()) {
        // Existence is not tested here: a name under a listed top folder is judged by its path
        // alone.
        return fs::path(include).lexically_normal().string();
    }
    return std::nullopt;
}

// The internal/ folder a file lies in (the path up to it), if any.
std::optional<std::string> internalFolderOf(const std::string& file) {
    std::string folder;
    const fs::path path(file);
    // Stops before the last part, so a file that is itself named internal does not count. For
    // a/internal/b/X.h the result is a/internal; with nested ones the outermost is returned.
    for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part) {
        folder = folder.empty() ? part->string() : folder + "/" + part->string();
        if (*part == "internal") return folder;
    }
    return std::nullopt;
}

// Holds the table and targets for one pass over the tree. Units point into both, so neither may
// change while files are being checked.
class Checker {
public:
    // Members are initialized in the order they are declared, not in the order of this list.
    // table_ must stay declared before targets_ and used_, which read it; the parameter has been
    // moved from by then.
    Checker(const fs::path& sourceRoot, LayerTable table)
        : root_(sourceRoot),
          table_(std::move(table)),
          targets_(BuildTargets::read(sourceRoot, table_.roots())),
          used_(table_.allowances().size(), false) {}

    // Good for one call, as the result is moved out of found_.
    std::vector<Violation> run(std::string_view tableFile) {
        for (const auto& file : sourcesUnder(root_, table_.roots())) checkFile(file);
        // Must come after all files: an allowance counts as unused only once no include has
        // matched it.
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (used_[i]) continue;
            const auto& allowance = table_.allowances()[i];
            found_.push_back({std::string(tableFile), allowance.line, "",
                              "allow " + allowance.from + " " + allowance.to +
                                  ": no include needs it any more; delete the line"});
        }
        return std::move(found_);
    }

private:
    // What the rules know about one side of an include. Targets are compared by address, which
    // works because both pointers come from the same targets_.
    struct Unit {
        const LayerTable::Folder* folder;
        const Target* target;  // nothing for a header no target claims
    };

    void checkFile(const std::string& file) {
        const LayerTable::Folder* folder = table_.folderOf(file);
        if (!folder) {
            // Reported once for the file as a whole; without a folder there is no layer to judge
            // its includes by.
            found_.push_back({file, 0, "", "lies in no folder of the layer table"});
            return;
        }
        const Unit unit{folder, targets_.targetOf(file, folder->path)};
        for (const auto& [line, include] : quotedIncludes(readFile(root_ / file))) {
            const auto target = resolve(root_, file, include, table_.roots());
            // Headers from outside the tree are not subject to the rules.
            if (!target) continue;
            const LayerTable::Folder* targetFolder = table_.folderOf(*target);
            if (!targetFolder) continue;  // reported where that file lies, if it is a source
            const Unit provider{targetFolder, targets_.targetOf(*target, targetFolder->path)};
            // The private rule goes first and ends the matter. An include it stops never reaches
            // allowed(), so it neither profits from an allowance nor marks one as used. Each
            // include yields at most one violation.
            if (auto reason = privateBreach(unit, provider, *target)) {
                found_.push_back({file, line, include, *reason});
            } else if (auto reason = breach(unit, provider)) {
                found_.push_back({file, line, include, *reason});
            }
        }
    }

    // A header in an internal/ folder belongs to the library that holds
    // that folder: only the library's own sources and its own test program
    // include it, whatever the layers allow. No allowance lets one through.
    std::optional<std::string> privateBreach(const Unit& from, const Unit& to, const std::string& header) const {
        const auto internal = internalFolderOf(header);
        if (!internal) return std::nullopt;
        // With no target to own the header, the table folder stands in: only a file that also has
        // no target and lies in the same folder may include it.
        if (!to.target) {
            if (!from.target && from.folder == to.folder) return std::nullopt;
        } else if (from.target == to.target ||
                   (from.target && from.target->kind == Target::Kind::Tests &&
                    to.target->kind == Target::Kind::Library && from.target->folder == to.target->folder)) {
            return std::nullopt;
        }
        const std::string owner = to.target ? to.target->name : to.folder->path;
        return *internal + "/ is private to " + owner + ": only its own sources and tests include it";
    }

    // Judges an include that passed the private rule. A file without a target is held to the
    // library rules, since only test programs and other programs go to programBreach(). Not const,
    // because allowed() records the use.
    std::optional<std::string> breach(const Unit& from, const Unit& to) {
        if (from.target && from.target == to.target) return std::nullopt;
        if (!to.target && from.folder == to.folder) return std::nullopt;
        // Asked only after the cases within one target or folder, so those includes do not keep an
        // allowance alive.
        if (allowed(from.folder->path, to.folder->path)) return std::nullopt;
        const bool program = from.target && from.target->kind != Target::Kind::Library;
        return program ? programBreach(*from.target, to) : libraryBreach(from, to);
    }

    // Layers play no part for a program: what counts is whether it links the library, directly or
    // through other libraries.
    std::optional<std::string> programBreach(const Target& program, const Unit& to) const {
        if (to.target && to.target->kind == Target::Kind::Library && targets_.links(program, *to.target)) {
            return std::nullopt;
        }
        // A test program may share the fixtures in the tests folder of a
        // library it builds on (the storage fixture, the kit's screen
        // fixture), as that library's own tests do.
        if (program.kind == Target::Kind::Tests && to.target && to.target->kind == Target::Kind::Tests) {
            // The fixtures' owner is a test program, which is not linked itself, so the library
            // declared in the same folder is checked in its place.
            if (const Target* library = targets_.libraryIn(to.target->folder);
                library && targets_.links(program, *library)) {
                return std::nullopt;
            }
        }
        return program.name + " does not link " + (to.target ? to.target->name : "a library of " + to.folder->path);
    }

    // The tests go from layer to declaration, and the first that fails gives the reason. With
    // folder A in layer 1 and B in layer 2, A including B fails at once, while B including A
    // passes the layer tests and still needs A's library among its links.
    std::optional<std::string> libraryBreach(const Unit& from, const Unit& to) const {
        const std::string& here = from.folder->path;
        const std::string& there = to.folder->path;
        if (to.folder->layer > from.folder->layer) return there + " is a higher layer than " + here;
        if (to.folder->layer == from.folder->layer && to.folder != from.folder) {
            return there + " is a peer of " + here + " in the same layer; peers never include each other";
        }
        if (!to.target || to.target->kind != Target::Kind::Library) return "the header is not part of a library";
        // Unlike for programs, a link through another library is not enough: the library must name
        // it itself. A file without a target has no list to check.
        if (from.target && !targets_.linksDirectly(*from.target, *to.target)) {
            return from.target->name + " does not declare " + to.target->name + " (DEPENDS in " +
                   from.target->folder + "/CMakeLists.txt)";
        }
        return std::nullopt;
    }

    // Both folders must match exactly and in this direction. Only the first match is marked, so a
    // repeated allow line stays unused and is reported by run().
    bool allowed(const std::string& from, const std::string& to) {
        const auto& allowances = table_.allowances();
        for (std::size_t i = 0; i < allowances.size(); ++i) {
            if (allowances[i].from == from && allowances[i].to == to) {
                used_[i] = true;
                return true;
            }
        }
        return false;
    }

    fs::path root_;
    LayerTable table_;
    BuildTargets targets_;
    // One flag per allowance, at the same index as in table_.allowances().
    std::vector<bool> used_;
    std::vector<Violation> found_;
};

}  // namespace

// A violation of a whole file reads "a/x.cpp:0: reason", with the include part left out.
std::string describe(const Violation& violation) {
    std::string text = violation.file + ":" + std::to_string(violation.line) + ": ";
    if (!violation.include.empty()) text += "#include \"" + violation.include + "\": ";
    return text + violation.reason;
}

// Works line by line on the text without evaluating conditions, so an include in an inactive #if
// branch counts too. Names in angle brackets are skipped.
std::vector<std::pair<int, std::string>> quotedIncludes(std::string_view text) {
    std::vector<std::pair<int, std::string>> includes;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string_view rest = line;
        // On a blank rest find_first_not_of gives npos; min cuts that to the size, leaving an
        // empty view instead of running past its end.
        auto skipSpace = [&] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
        skipSpace();
        if (!rest.starts_with('#')) continue;
        rest.remove_prefix(1);
        skipSpace();
        if (!rest.starts_with("include")) continue;
        rest.remove_prefix(7);
        skipSpace();
        if (!rest.starts_with('"')) continue;
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos) continue;
        // For "a.h" with its quotes, close is 4 and the three characters from 1 are taken. They
        // are copied, as `rest` views a line that the next round overwrites.
        includes.emplace_back(number, std::string(rest.substr(1, close - 1)));
    }
    return includes;
}

std::vector<Violation> checkTree(const fs::path& sourceRoot, std::string_view tableText, std::string_view tableFile) {
    std::string error;
    int errorLine = 0;
    auto table = LayerTable::parse(tableText, &error, &errorLine);
    // A table that does not parse is the only violation returned; the tree is not read at all.
    if (!table) return {Violation{std::string(tableFile), errorLine, "", error}};
    return Checker(sourceRoot, std::move(*table)).run(tableFile);
}

std::vector<Violation> checkReadmes(const fs::path& sourceRoot, std::string_view tableText,
                                    std::string_view tableFile) {
    std::string error;
    int errorLine = 0;
    auto table = LayerTable::parse(tableText, &error, &errorLine);
    if (!table) return {Violation{std::string(tableFile), errorLine, "", error}};
    std::vector<Violation> missing;
    for (const auto& folder : table->folders()) {
        // Skips table entries that are single files, and folders absent from the tree.
        if (!fs::is_directory(sourceRoot / folder.path)) continue;
        const std::string readme = folder.path + "/README.md";
        if (!fs::is_regular_file(sourceRoot / readme)) {
            missing.push_back({readme, 0, "",
                               "the library folder " + folder.path +
                                   " has no README.md (what it holds, its files by role, how its tests drive it)"});
        }
    }
    return missing;
}

}  // namespace layercheck
