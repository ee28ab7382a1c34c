// Every address the seed replies give on a host the server plays leads to
// something it serves: a page, a picture, a stream or a reply. The few that
// name nothing on purpose are listed with their reason. The on-demand
// channels name their programme lists by path on their own host; each of
// those is served too.

#include <gtest/gtest.h>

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

// Addresses in the seed data that are meant to lead nowhere.
bool namesNothingOnPurpose(const std::string& address) {
    static const std::string kIntentional[] = {
        // The web pages' bridge calls: the web container takes them over
        // before they are loaded.
        "http://content.quvimarsk.test/action.php",
        // The traffic report's picture that fails to load (the detail keeps
        // its placeholder and loads the next one).
        "http://upload.traffic.quvimarsk.test/files/images/broken.png",
        // An XML namespace of the forecast feed, not a link.
        "http://forecast.weather.test/ns/",
    };
    for (const auto& prefix : kIntentional) {
        if (address.starts_with(prefix)) return true;
    }
    return false;
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every address in the text replies of the data folder, each with the first
// file that names it.
std::map<std::string, std::string> addressesInSeedReplies() {
    static const std::regex kAddress(R"(https?://[A-Za-z0-9.:\-]+(/[^\s"'<>\\)]*)?)");
    std::map<std::string, std::string> found;
    const auto root = backend::defaultDataDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".json" && extension != ".html" && extension != ".xml")) continue;
        if (entry.path().string().ends_with(".meta.json")) continue;
        std::string text = contentsOf(entry.path());
        // JSON may escape its slashes.
        for (std::size_t at = text.find("\\/"); at != std::string::npos; at = text.find("\\/", at)) text.erase(at, 1);
        for (std::sregex_iterator match(text.begin(), text.end(), kAddress), end; match != end; ++match) {
            found.emplace(match->str(), std::filesystem::relative(entry.path(), root).string());
        }
    }
    return found;
}

TEST(SeedLinks, every_address_a_seed_reply_gives_on_a_played_host_is_served) {
    backend::Server server;
    ASSERT_TRUE(server.start()) << server.lastError();
    std::size_t checked = 0;
    for (const auto& [address, file] : addressesInSeedReplies()) {
        const auto hostStart = address.find("://") + 3;
        const auto hostEnd = address.find('/', hostStart);
        const std::string host = address.substr(hostStart, hostEnd - hostStart);
        if (server.roleForHost(host).empty() || namesNothingOnPurpose(address)) continue;
        // The secure listener routes as the plain one does.
        std::string plain = address;
        if (plain.starts_with("https://")) plain.erase(4, 1);
        // HTML text escapes "&" in addresses.
        for (std::size_t at = plain.find("&amp;"); at != std::string::npos; at = plain.find("&amp;", at + 1)) {
            plain.erase(at + 1, 4);
        }
        const auto reply = testclient::fetch(server.port(), testclient::CurlRequest{.url = plain});
        EXPECT_EQ(reply.code, CURLE_OK) << address;
        EXPECT_NE(reply.status, 404) << address << " (named in " << file << ")";
        ++checked;
    }
    EXPECT_GT(checked, 100u);
}

TEST(SeedLinks, every_programme_list_the_on_demand_channels_name_is_served) {
    backend::Server server;
    ASSERT_TRUE(server.start()) << server.lastError();
    const std::string host = "http://vod.broadcaster.test";
    const auto channels = testclient::fetch(server.port(), testclient::CurlRequest{.url = host + "/app/nrzx/vod/list.json"});
    ASSERT_EQ(channels.status, 200);
    static const std::regex kListPath(R"re("listUrl": *"([^"]+)")re");
    std::size_t checked = 0;
    for (std::sregex_iterator match(channels.body.begin(), channels.body.end(), kListPath), end; match != end; ++match) {
        const std::string path = (*match)[1];
        const auto list = testclient::fetch(server.port(), testclient::CurlRequest{.url = host + path});
        EXPECT_EQ(list.status, 200) << path;
        EXPECT_NE(list.body.find("\"list\""), std::string::npos) << path;
        ++checked;
    }
    EXPECT_EQ(checked, 14u);
}

}  // namespace
