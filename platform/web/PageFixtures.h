#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// What a test says about one page, since the web view runs no scripts and
// lays nothing out.
struct PageFixture {
    // When set, loads of the page take this HTML instead of the network.
    std::optional<std::string> html{};
    // Answers "document.title" in place of the parsed <title>.
    std::optional<std::string> title{};
    // Answers "document.body.offsetHeight" and gives the scroll content height.
    std::optional<double> bodyHeight{};
    // Script → result, for the scripts the page model cannot answer itself
    // ("item_info.url", "clientShare()"). Keys are compared after trimming
    // blanks and trailing semicolons.
    std::map<std::string, std::string> answers{};
    // Asked before `answers`, for results that change (nothing: not answered).
    std::function<std::optional<std::string>(const std::string& script)> evaluate{};
};

// The process-wide table of page fixtures, by address. A page's fixture is
// the one for its exact address, else the one for the address without query
// and fragment (so signed addresses find their page). Safe from any thread;
// tests clear it in their fixture (or hold a Scope).
class PageFixtures {
public:
    static void set(std::string url, PageFixture fixture);
    // Adds one scripted answer to the page's fixture (made if missing).
    static void setAnswer(const std::string& url, std::string script, std::string result);
    static std::optional<PageFixture> lookup(std::string_view url);
    static void clear();

    // The script as answer tables key it: blanks and trailing ";" dropped.
    static std::string normalizeScript(std::string_view script);

    class Scope {
    public:
        Scope() = default;
        ~Scope() { clear(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace web
