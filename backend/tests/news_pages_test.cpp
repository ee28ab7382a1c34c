// The city news the backend serves: every item of the channel lists has an
// article page of its own (its title, date and source, its paragraphs and
// pictures), and the lists repeat articles rather than placeholders.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

using NewsJson = nlohmann::json;
namespace fs = std::filesystem;

// Parses without exceptions: malformed text, or the empty text left by a file that cannot be
// opened, gives a discarded value. The lookups in listedNews then throw on it, so a bad fixture
// does not pass as an empty list.
NewsJson readJson(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return NewsJson::parse(text.str(), nullptr, false);
}

// One list entry and the page it leads to.
struct Entry {
    // File name of the list, used to say where a failing entry came from.
    std::string list;
    std::string title;
    std::string date;  // as the list gives it
    std::string page;  // address
};

// Reads the list fixtures from disk rather than asking the server, so the test knows what should
// be served independently of the replies. An article that stands in several lists is returned once
// for each.
std::vector<Entry> listedNews() {
    std::vector<Entry> entries;
    const fs::path data = backend::defaultDataDir();
    for (const auto& file : fs::directory_iterator(data / "host.new/GET/news/main")) {
        const std::string name = file.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("RegularNewsList", 0) != 0) continue;
        const NewsJson reply = readJson(file.path());
        for (const auto& item : reply["data"]["list"]) {
            // An entry without a type counts as 0 and is kept.
            if (item.value("type", 0) == 4) continue;  // not shown by the lists
            entries.push_back({name, item["title"], item["date"], item["showlink"]});
        }
    }
    for (const auto& file : fs::directory_iterator(data / "host.old/POST")) {
        const std::string name = file.path().filename().string();
        // The ".meta." check is needed besides the extension, since a name ending in ".meta.json"
        // also has the extension ".json".
        if (name.find("GetNewsListByChannelId") == std::string::npos || file.path().extension() != ".json" ||
            name.find(".meta.") != std::string::npos) {
            continue;
        }
        const NewsJson reply = readJson(file.path());
        for (const auto& item : reply["list"]) {
            // The id has to be a JSON string: the conversion throws on a number.
            const std::string id = item["newsId"];
            // Pages played as faults (a cut connection, one that hangs) stay out.
            if (fs::exists(data / "host.old/GET/news/Clientview" / (id + ".html.meta.json"))) continue;
            // These lists carry only an id, so the page address is built from it, whereas the
            // lists above give theirs in "showlink".
            entries.push_back(
                {name, item["title"], item["date"], "http://old.quvimarsk.test/news/Clientview/" + id + ".html"});
        }
    }
    return entries;
}

// Text between the first `open` and the first `close` after it. For "<h1>Hi</h1>" the tags are
// found at 0 and 6, so 6 - 0 - 4 = 2 characters are taken from position 4. A missing tag gives an
// empty string, just as empty content does.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    const auto start = text.find(open);
    if (start == std::string::npos) return {};
    const auto end = text.find(close, start + open.size());
    return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

TEST(NewsPages, every_listed_item_has_its_own_article_with_date_source_paragraphs_and_served_pictures) {
    backend::Server server;
    ASSERT_TRUE(server.start()) << server.lastError();
    const auto fetch = [&](const std::string& url) {
        testclient::CurlRequest request;
        request.url = url;
        return testclient::fetch(server.port(), request);
    };
    const auto entries = listedNews();
    // Without a floor, an empty list would skip the loop and leave the pages unchecked.
    ASSERT_GE(entries.size(), 60u);
    std::map<std::string, std::string> bodyOfTitle;
    std::set<std::string> pictures;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.list + " " + entry.page);
        const auto reply = fetch(entry.page);
        ASSERT_EQ(reply.status, 200);
        const std::string& page = reply.body;
        EXPECT_EQ(between(page, "<title>", "</title>"), entry.title);
        EXPECT_EQ(between(page, "<h1 class=\"news-title\">", "</h1>"), entry.title);
        const std::string meta = between(page, "<p class=\"news-meta\">", "</p>");
        EXPECT_NE(meta.find(entry.date), std::string::npos) << "the page's date is not the list's: " << meta;
        EXPECT_NE(meta.find("来源："), std::string::npos) << meta;
        std::size_t paragraphs = 0;
        for (auto at = page.find("<p class=\"news-text\">"); at != std::string::npos;
             at = page.find("<p class=\"news-text\">", at + 1)) {
            ++paragraphs;
        }
        EXPECT_GE(paragraphs, 2u);
        // Only figures of exactly this shape are counted, with a non-empty alt text and caption.
        // Group 1 is the picture's address.
        const std::regex figure(
            "<figure class=\"news-figure\"><img src=\"([^\"]+)\" "
            "alt=\"[^\"]+\"><figcaption>[^<]+</figcaption></figure>");
        std::size_t figures = 0;
        for (std::sregex_iterator it(page.begin(), page.end(), figure), end; it != end; ++it) {
            ++figures;
            // A set, so a picture shared by several articles is fetched once below.
            pictures.insert((*it)[1]);
        }
        EXPECT_GE(figures, 1u);
        EXPECT_LE(figures, 2u);
        const std::string body = between(page, "<article class=\"news-article\">", "</article>");
        // emplace keeps the body stored first. When a title comes up again, `added` is false and
        // `known` points to that earlier body, which this page must repeat exactly.
        const auto [known, added] = bodyOfTitle.emplace(entry.title, body);
        EXPECT_TRUE(added || known->second == body) << "one title, two bodies";
    }
    // Distinct titles, distinct articles: no shared placeholder body.
    std::set<std::string> bodies;
    // Equal bodies collapse in the set: three titles of which two share a body would give 2
    // against 3.
    for (const auto& [title, body] : bodyOfTitle) bodies.insert(body);
    EXPECT_EQ(bodies.size(), bodyOfTitle.size());
    EXPECT_GE(bodies.size(), 30u) << "a few dozen articles";
    for (const auto& picture : pictures) {
        const auto reply = fetch(picture);
        EXPECT_EQ(reply.status, 200) << picture;
        EXPECT_TRUE(reply.hasHeaderLine("Content-Type: image/png")) << picture;
    }
}

}  // namespace
