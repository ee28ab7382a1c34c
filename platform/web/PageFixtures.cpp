/*
 * Stores page fixtures by address in one process-wide table. Each access to the map holds the
 * table's mutex, and lookup hands out a copy, so callers use a fixture without the lock and later
 * changes do not reach it.
 */
#include "platform/web/PageFixtures.h"

#include <mutex>
#include <utility>

namespace web {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, PageFixture, std::less<>> pages;
};

Table& table() {
    static Table* instance = new Table();  // lives for the process; never destroyed mid-test
    return *instance;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void PageFixtures::set(std::string url, PageFixture fixture) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.pages[std::move(url)] = std::move(fixture);
}

void PageFixtures::setAnswer(const std::string& url, std::string script, std::string result) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The key is normalized, so "clientShare(); " is stored as "clientShare()"; a reader of
    // answers has to normalize its script likewise.
    t.pages[url].answers[normalizeScript(script)] = std::move(result);
}

std::optional<PageFixture> PageFixtures::lookup(std::string_view url) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.pages.find(url); it != t.pages.end()) return it->second;
    // With no "?" or "#" the substring is the whole address, and the second search simply misses
    // again.
    const std::string_view bare = url.substr(0, url.find_first_of("?#"));
    if (auto it = t.pages.find(bare); it != t.pages.end()) return it->second;
    return std::nullopt;
}

void PageFixtures::clear() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.pages.clear();
}

std::string PageFixtures::normalizeScript(std::string_view script) {
    while (!script.empty() && isBlank(script.front())) script.remove_prefix(1);
    while (!script.empty() && (isBlank(script.back()) || script.back() == ';')) script.remove_suffix(1);
    return std::string(script);
}

}  // namespace web
