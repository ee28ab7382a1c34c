/*
 * Turns a hosts file and a tree of reply files into in-memory maps, then answers lookups from
 * them. Loading takes the hosts first, then walks role, method and path folders; a reply file
 * becomes a Variant made of its body, the conditions in its name and its sidecar's settings.
 * Variants are filed under the string routeKey() builds, and find() builds the same string from a
 * request, so both sides must keep using that function. Entries that cannot be used are described
 * in the caller's problem list, and loading goes on with the rest.
 */
#include "backend/ReplyStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backend/Codec.h"
#include "backend/Text.h"

namespace backend {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kSidecarSuffix = ".meta.json";
constexpr std::string_view kAnyMethod = "ANY";

// Gives nullopt only when the file cannot be opened. An empty file gives an empty string:
// inserting nothing merely sets the fail bit of `bytes`, which str() ignores. Binary mode keeps
// images and line ends as they are on disk.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// For example "pay", "GET" and "/a/b/" give "pay GET /a/b". Normalising here means that neither
// the loader nor the lookup has to care about a trailing slash.
std::string routeKey(std::string_view key, std::string_view method, std::string_view path) {
    return std::string(key) + " " + std::string(method) + " " + routing::normalizePath(path);
}

// The empty test is needed because all_of() is true for an empty range. A folder named "get" is
// refused, since methods are matched by exact case later.
bool isMethodName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The size test must come first; without it the subtraction would wrap around for a text shorter
// than the suffix.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The match is exact and case-sensitive. On failure `out` keeps its value, so a sidecar's unknown
// word leaves the reply's earlier setting in place.
template <class Enum, std::size_t N>
bool readEnum(const Json& value, const std::pair<std::string_view, Enum> (&names)[N], Enum& out) {
    if (!value.is_string()) {
        return false;
    }
    for (const auto& [name, item] : names) {
        if (value.get<std::string>() == name) {
            out = item;
            return true;
        }
    }
    return false;
}

constexpr std::pair<std::string_view, Encoding> kEncodings[] = {
    {"identity", Encoding::Identity},
    {"gzip", Encoding::Gzip},
    {"gzip-without-header", Encoding::GzipWithoutHeader},
    {"deflate", Encoding::Deflate},
};
constexpr std::pair<std::string_view, Transfer> kTransfers[] = {
    {"content-length", Transfer::ContentLength},
    {"chunked", Transfer::Chunked},
};
constexpr std::pair<std::string_view, Fault> kFaults[] = {
    {"none", Fault::None},         {"truncate", Fault::Truncate}, {"close", Fault::CloseWithoutReply},
    {"reset", Fault::Reset},       {"hang", Fault::Hang},
};

bool readHeaders(const Json& value, HeaderList& headers) {
    if (value.is_object()) {
        for (const auto& [name, item] : value.items()) {
            if (!item.is_string()) {
                return false;
            }
            headers.emplace_back(name, item.get<std::string>());
        }
        return true;
    }
    // The array form, [["Set-Cookie", "a=1"], ["Set-Cookie", "b=2"]], can repeat a header name,
    // which the members of an object cannot.
    if (!value.is_array()) {
        return false;
    }
    for (const auto& item : value) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
            return false;
        }
        headers.emplace_back(item[0].get<std::string>(), item[1].get<std::string>());
    }
    return true;
}

// Applies one sidecar field; false when the field or its value is not understood.
bool applySidecarField(const std::string& field, const Json& value, Reply& reply) {
    if (field == "status") {
        if (!value.is_number_integer()) return false;
        reply.status = value.get<int>();
        return reply.status >= 100 && reply.status <= 999;
    }
    if (field == "contentType") {
        if (!value.is_string()) return false;
        reply.contentType = value.get<std::string>();
        return true;
    }
    if (field == "headers") return readHeaders(value, reply.headers);
    if (field == "delay") {
        if (!value.is_number() || value.get<double>() < 0) return false;
        reply.delaySeconds = value.get<double>();
        return true;
    }
    if (field == "chunkSize") {
        // The parser stores only integers without a minus sign as unsigned, so -5 and 5.0 are both
        // refused here, along with zero.
        if (!value.is_number_unsigned() || value.get<std::size_t>() == 0) return false;
        reply.chunkSize = value.get<std::size_t>();
        return true;
    }
    if (field == "scramble") {
        // The one-digit key of the text scramble; the body goes out scrambled.
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 9) return false;
        reply.body = scramble(reply.body, value.get<int>());
        return true;
    }
    if (field == "encoding") return readEnum(value, kEncodings, reply.encoding);
    if (field == "transfer") return readEnum(value, kTransfers, reply.transfer);
    if (field == "fault") return readEnum(value, kFaults, reply.fault);
    return field.starts_with("_");  // "_comment" and the like
}

void applySidecar(const fs::path& sidecar, Reply& reply, std::vector<std::string>& problems) {
    const auto text = readFile(sidecar);
    // With exceptions turned off, broken JSON gives a discarded value, and an unreadable file is
    // replaced by null. Neither is an object, so both end in the one message below.
    const auto json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object()) {
        problems.push_back(sidecar.string() + ": not a JSON object");
        return;
    }
    // Fields are judged one at a time: one that is refused is reported and the others still take
    // effect.
    for (const auto& [field, value] : json.items()) {
        if (!applySidecarField(field, value, reply)) {
            problems.push_back(sidecar.string() + ": cannot use \"" + field + "\": " + value.dump());
        }
    }
}

}  // namespace

ReplyStore ReplyStore::load(const fs::path& dataDir, const fs::path& hostsFile, std::vector<std::string>& problems) {
    ReplyStore store;
    // An empty path means "not wanted". Without these two tests it would be reported as a file or
    // folder that cannot be used.
    if (!hostsFile.empty()) {
        store.loadHosts(hostsFile, problems);
    }
    if (!dataDir.empty()) {
        store.loadReplies(dataDir, problems);
    }
    return store;
}

void ReplyStore::loadHosts(const fs::path& hostsFile, std::vector<std::string>& problems) {
    const auto text = readFile(hostsFile);
    const auto json = text ? Json::parse(*text, nullptr, false) : Json();
    // The order of the tests matters: `json` is const, and operator[] on a const object must not
    // be asked for a member that is absent.
    if (!json.is_object() || !json.contains("hosts") || !json["hosts"].is_object()) {
        problems.push_back(hostsFile.string() + ": expected {\"hosts\": {\"host[:port]\": \"role\", …}}");
        return;
    }
    for (const auto& [host, role] : json["hosts"].items()) {
        if (!role.is_string() || host.empty()) {
            problems.push_back(hostsFile.string() + ": bad entry for \"" + host + "\"");
            continue;
        }
        const auto name = role.get<std::string>();
        // Keys are lower-cased, so "A.test" and "a.test" clash; emplace() then keeps the role of
        // the first. roleForHost() has to lower-case its argument in the same way.
        if (!roleByHost_.emplace(text::lowercase(host), name).second) {
            problems.push_back(hostsFile.string() + ": \"" + host + "\" listed twice");
        }
        // emplace() leaves an existing entry alone, so the first host in file order stays. That
        // order survives parsing because Json is ordered_json; plain nlohmann::json would sort the
        // hosts by name.
        hostByRole_.emplace(name, host);
        // A role that has hosts but no reply folder still counts as known, so the server answers
        // that the path is missing and not that the host is unknown.
        keys_.insert(name);
    }
}

void ReplyStore::loadReplies(const fs::path& dataDir, std::vector<std::string>& problems) {
    std::error_code error;
    if (!fs::is_directory(dataDir, error)) {
        problems.push_back(dataDir.string() + ": not a folder");
        return;
    }
    // Sorted, so that which of two clashing files wins does not depend on the file system.
    std::vector<fs::path> roleFolders;
    for (const auto& entry : fs::directory_iterator(dataDir, error)) {
        // Plain files beside the role folders are passed over without a report; the server's
        // default hosts.json lies there.
        if (entry.is_directory()) {
            roleFolders.push_back(entry.path());
        }
    }
    std::sort(roleFolders.begin(), roleFolders.end());
    for (const auto& roleFolder : roleFolders) {
        // The folder name becomes the key unchanged. The server files a host without a role under
        // its lower-cased name, so a folder named after such a host must be in lower case to be
        // found.
        const auto role = roleFolder.filename().string();
        keys_.insert(role);
        std::vector<fs::path> methodFolders;
        for (const auto& entry : fs::directory_iterator(roleFolder, error)) {
            methodFolders.push_back(entry.path());
        }
        std::sort(methodFolders.begin(), methodFolders.end());
        for (const auto& methodFolder : methodFolders) {
            const auto method = methodFolder.filename().string();
            if (!fs::is_directory(methodFolder) || !isMethodName(method)) {
                problems.push_back(methodFolder.string() + ": expected a method folder (GET, POST, ANY, …)");
                continue;
            }
            loadMethodFolder(role, method, methodFolder, problems);
        }
    }
}

void ReplyStore::loadMethodFolder(const std::string& role, const std::string& method, const fs::path& folder,
                                  std::vector<std::string>& problems) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // The order decides clashes, as addVariant() keeps the first. With "a.html" and "a.json", the
    // first takes "/a"; the second is reported for "/a" but still answers "/a.json".
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto name = file.filename().string();
        // A sidecar is no reply of its own. It is applied when its reply file comes up in this
        // loop, so here it is only checked for having one: "a.json.meta.json" needs "a.json".
        if (endsWith(name, kSidecarSuffix)) {
            const auto replyFile = file.parent_path() / name.substr(0, name.size() - kSidecarSuffix.size());
            if (!fs::is_regular_file(replyFile)) {
                problems.push_back(file.string() + ": sidecar without its reply file");
            }
            continue;
        }
        auto body = readFile(file);
        if (!body) {
            problems.push_back(file.string() + ": cannot read");
            continue;
        }
        const auto dot = name.rfind('.');
        const auto stem = name.substr(0, dot);
        const auto extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        const auto at = stem.find('@');
        const auto base = stem.substr(0, at);

        Variant variant;
        variant.file = file.string();
        variant.reply.body = std::move(*body);
        variant.reply.contentType = contentTypeForExtension(extension);
        if (at != std::string::npos) {
            variant.conditions = routing::parseConditions(std::string_view(stem).substr(at + 1), '@');
        }
        const auto sidecar = file.parent_path() / (name + std::string(kSidecarSuffix));
        // This must come after the body and content type are set: a sidecar may replace the type,
        // and "scramble" transforms the body already in the reply.
        if (fs::is_regular_file(sidecar)) {
            applySidecar(sidecar, variant.reply, problems);
        }

        // A file directly in the method folder has the relative path ".", which must become "/"
        // and not "/./". generic_string() gives forward slashes on every platform, as request
        // paths have.
        const auto folderPath = file.parent_path().lexically_relative(folder).generic_string();
        const auto prefix = folderPath == "." ? std::string("/") : "/" + folderPath + "/";
        // Counts files, not routes: a file filed under two paths adds one, and so does a file
        // refused as a clash.
        ++replyFiles_;
        // "index.html" answers both "/index" and "/index.html"; a variant only its base path.
        if (at == std::string::npos && !extension.empty()) {
            // Passes a copy, because the call below moves the variant away and so has to stay
            // last.
            addVariant(routeKey(role, method, prefix + name), variant, problems);
        }
        addVariant(routeKey(role, method, prefix + base), std::move(variant), problems);
    }
}

void ReplyStore::addVariant(const std::string& key, Variant variant, std::vector<std::string>& problems) {
    auto& list = variants_[key];
    // Conditions are compared in order, so "a@x=1@y=2" and "a@y=2@x=1" count as different and both
    // are stored. The sizes are compared first because this form of std::equal() reads as many
    // items from the second list as the first one has. Two variants without conditions are equal,
    // so a route has at most one.
    const auto sameConditions = [&](const Variant& other) {
        return other.conditions.size() == variant.conditions.size() &&
               std::equal(other.conditions.begin(), other.conditions.end(), variant.conditions.begin(),
                          [](const auto& a, const auto& b) { return a.key == b.key && a.value == b.value; });
    };
    const auto clash = std::find_if(list.begin(), list.end(), sameConditions);
    if (clash != list.end()) {
        problems.push_back(variant.file + ": same route as " + clash->file + " (kept that one)");
        return;
    }
    list.push_back(std::move(variant));
}

std::string ReplyStore::roleForHost(std::string_view host) const {
    const auto name = text::lowercase(host);
    if (const auto exact = roleByHost_.find(name); exact != roleByHost_.end()) {
        return exact->second;
    }
    // Only the asked host loses its port, not the listed one: an entry "a.test:81" does not answer
    // for "a.test:82" or "a.test".
    if (const auto bare = roleByHost_.find(text::withoutPort(name)); bare != roleByHost_.end()) {
        return bare->second;
    }
    return {};
}

std::vector<std::string> ReplyStore::hostNames() const {
    // The set merges entries that differ only in their port, such as "a.test:80" and "a.test:81",
    // and puts the names in order.
    std::set<std::string> names;
    for (const auto& [host, role] : roleByHost_) {
        names.emplace(text::withoutPort(host));
    }
    return {names.begin(), names.end()};
}

std::optional<std::string> ReplyStore::hostForRole(std::string_view role) const {
    if (const auto found = hostByRole_.find(role); found != hostByRole_.end()) {
        return found->second;
    }
    return std::nullopt;
}

// True for every role in the hosts file and every role folder, even an empty one, so it does not
// promise that find() has a reply.
bool ReplyStore::knows(std::string_view key) const { return keys_.find(key) != keys_.end(); }

// The result points into variants_, so it is valid only while the store lives unchanged; find()
// copies it at once.
const Reply* ReplyStore::bestVariant(const std::string& key, const routing::RequestPairs& pairs) const {
    const auto found = variants_.find(key);
    if (found == variants_.end()) {
        return nullptr;
    }
    const Variant* best = nullptr;
    for (const auto& variant : found->second) {
        // Counting conditions first spares the check, which may have to parse the request body.
        // The strict ">" lets the earlier variant win a tie. With "list" and "list@page=2", a
        // request with page=2 moves from the first to the second, and one with page=3 stays with
        // the plain file.
        if ((!best || variant.conditions.size() > best->conditions.size()) &&
            pairs.hold(variant.conditions)) {
            best = &variant;
        }
    }
    return best ? &best->reply : nullptr;
}

std::optional<Reply> ReplyStore::find(std::string_view key, const RecordedRequest& request,
                                      const routing::RequestPairs& pairs) const {
    const auto path = routing::normalizePath(request.path());
    // The root "/" is served by an "index" file.
    const auto lookupPath = path == "/" ? std::string("/index") : path;
    // Any variant that holds under the request's own method beats those under ANY, even one with
    // more conditions. ANY is also tried when the method has files for the path but none of their
    // conditions hold.
    for (const auto method : {std::string_view(request.method), kAnyMethod}) {
        if (const auto* reply = bestVariant(routeKey(key, method, lookupPath), pairs)) {
            return *reply;
        }
    }
    return std::nullopt;
}

}  // namespace backend
