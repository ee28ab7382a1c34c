/*
 * Parses the layer table and finds the entry a path belongs to. Each "layer" line opens the next
 * layer, counted from 1, and places its folders there; "allow" lines are kept with their line
 * numbers for later reports. Lookups return pointers into folders_, so they hold only while the
 * table stays in place.
 */
#include "cmake/layercheck/LayerTable.h"

#include <algorithm>
#include <sstream>

namespace layercheck {
namespace {

// Everything from # on is a comment; a blank or comment line gives no words.
std::vector<std::string> wordsOf(std::string_view line) {
    std::istringstream in{std::string(line.substr(0, line.find('#')))};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// The character after the prefix must be a slash, so a/bc/x.h does not lie in a/b. A path equal to
// `folder` counts, which lets the table list single files.
bool liesIn(std::string_view file, std::string_view folder) {
    if (!file.starts_with(folder)) return false;
    return file.size() == folder.size() || file[folder.size()] == '/';
}

std::optional<LayerTable> LayerTable::parse(std::string_view text, std::string* error, int* errorLine) {
    LayerTable table;
    int lineNumber = 0;
    int layer = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (errorLine) *errorLine = lineNumber;
        return std::nullopt;
    };
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const auto words = wordsOf(line);
        if (words.empty()) continue;
        if (words[0] == "layer" && words.size() > 1) {
            ++layer;
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (table.find(words[i])) return fail(words[i] + " is listed twice");
                table.folders_.push_back({words[i], layer});
            }
        } else if (words[0] == "allow" && words.size() == 3) {
            table.allowances_.push_back({words[1], words[2], lineNumber});
        } else {
            return fail("expected \"layer <folder>...\" or \"allow <from> <to>\"");
        }
    }
    // Checked after the last line, so an allow line may stand before the layers it names.
    // lineNumber is set back for fail() to report the right line.
    for (const auto& allowance : table.allowances_) {
        lineNumber = allowance.line;
        for (const auto& folder : {allowance.from, allowance.to}) {
            if (!table.find(folder)) return fail(folder + " is not a folder of the table");
        }
    }
    return table;
}

const LayerTable::Folder* LayerTable::find(std::string_view path) const {
    auto it = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == path; });
    return it == folders_.end() ? nullptr : &*it;
}

// The longest match wins: with a and a/b listed, a/b/x.h belongs to a/b.
const LayerTable::Folder* LayerTable::folderOf(std::string_view file) const {
    const Folder* best = nullptr;
    for (const auto& folder : folders_) {
        if (liesIn(file, folder.path) && (!best || folder.path.size() > best->path.size())) best = &folder;
    }
    return best;
}

// Top folders without repeats, in table order: a/b, a/c and d give a and d.
std::vector<std::string> LayerTable::roots() const {
    std::vector<std::string> roots;
    for (const auto& folder : folders_) {
        std::string root = folder.path.substr(0, folder.path.find('/'));
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    return roots;
}

}  // namespace layercheck
