#pragma once

// The layer table (cmake/layers.txt): every library folder of the tree with
// its layer, lowest first, and the include edges still allowed against the
// rules until they are taken out.
//
//   layer platform/base
//   layer app/news app/video          (folders on one line are peers)
//   allow app/storage app/news        (a library of the first may include
//                                      headers of the second)
//
// A folder is a path from the repository root; a file path names one file.
// "#" starts a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

class LayerTable {
public:
    struct Folder {
        std::string path;
        int layer = 0;
    };
    struct Allowance {
        std::string from;
        std::string to;
        int line = 0;
    };

    // Nothing, with the reason in `error` and its line in `errorLine`, for a
    // line that is neither a layer nor an allowance, a folder listed twice,
    // or an allowance that names a folder the table does not list.
    static std::optional<LayerTable> parse(std::string_view text, std::string* error, int* errorLine = nullptr);

    // The folder of the table a file lies in (the longest one that holds
    // it); nothing for a file outside every folder.
    const Folder* folderOf(std::string_view file) const;
    const Folder* find(std::string_view path) const;
    // The first path component of every folder ("platform", "app", …): the
    // parts of the tree whose every source must lie in a listed folder.
    std::vector<std::string> roots() const;

    const std::vector<Folder>& folders() const { return folders_; }
    const std::vector<Allowance>& allowances() const { return allowances_; }

private:
    std::vector<Folder> folders_;
    std::vector<Allowance> allowances_;
};

// Whether `file` is `folder` or lies inside it (whole path components only).
bool liesIn(std::string_view file, std::string_view folder);

}  // namespace layercheck
