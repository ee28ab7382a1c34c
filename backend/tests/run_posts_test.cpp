// What the backend keeps of what is posted in a run: tip-offs lead the
// lists they belong to, and a saved home module arrangement is the module
// list its user or device gets.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/HomeModules.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/StateStore.h"
#include "backend/TipOffUploads.h"
#include "backend/TipOffs.h"
#include "backend/tests/TestClient.h"

namespace {

// Builds the text piece by piece because std::string's fill constructor takes a single char, while
// 路 is several bytes in UTF-8. The length limits below are tested in characters, so times counts
// characters, not bytes.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// GoogleTest constructs a new fixture for each test, so each one starts its own server. The tests
// read a list before posting and compare it afterwards, which keeps them free of assumptions about
// what the reply files contain.
class RunPostsTest : public ::testing::Test {
protected:
    // The services are installed before start(). A fatal failure here makes GoogleTest skip the
    // test body, so no test talks to a server that did not come up.
    void SetUp() override {
        backend::TipOffs::install(server, backend::defaultDataDir());
        backend::TipOffUploads::install(server);
        backend::HomeModules::install(server, backend::defaultDataDir());
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // The host travels in the URL while the connection goes to the server's own port. The body is
    // sent for POST alone. Parsing does not throw: a reply that is not JSON becomes a discarded
    // value, and indexing that value then throws and fails the test.
    nlohmann::json call(const std::string& method, const std::string& target, const nlohmann::json& body = {}) {
        testclient::CurlRequest request;
        request.url = "http://api.quvimarsk.test" + target;
        request.method = method;
        if (method == "POST") {
            request.body = body.dump();
            request.headers = {"Content-Type: application/json"};
        }
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    // Keeps the order of the list, since the tests compare positions. Each record must have the
    // key with a string value: a number would throw on conversion. A null list gives an empty
    // vector.
    static std::vector<std::string> idsOf(const nlohmann::json& list, const char* key = "disclose_id") {
        std::vector<std::string> ids;
        for (const auto& record : list) ids.push_back(record[key]);
        return ids;
    }

    // The reply is a non-const temporary, so a missing "data" or "list" becomes null instead of an
    // error, and an error reply looks like an empty page. Callers for whom that matters check for
    // emptiness or errorCode themselves.
    std::vector<std::string> categoryPage(const std::string& category, int page = 1) {
        return idsOf(call("GET", "/disclosure/main/list?&page=" + std::to_string(page) + "&cateid=" + category)
                         ["data"]["list"]);
    }

    std::vector<std::string> userPage(const std::string& uid) {
        return idsOf(call("POST", "/disclosure/main/list?", {{"uid", uid}, {"page", "1"}, {"sign", "x"}})["data"]["list"]);
    }

    // How many records the reply files' page 1 of a user's own list has.
    static std::size_t beforeFilesOwnPageSize() {
        // A missing or unreadable file parses to a discarded value and counts as 0 records. The
        // paging test adds this number to the ten posted tip-offs expected on a user's first page.
        std::ifstream file(backend::defaultDataDir() / "host.new/POST/disclosure/main/list@page=1.json");
        const auto reply = nlohmann::json::parse(file, nullptr, false);
        return reply.is_object() && reply.contains("data") ? reply["data"]["list"].size() : 0;
    }

    backend::Server server;
};

TEST_F(RunPostsTest, a_posted_tip_off_leads_its_category_and_its_users_list_and_shows_by_id) {
    // Both lists are read before the first post, as the expected lists are built from them by
    // putting the new id in front.
    const auto seededCategory = categoryPage("1");
    const auto seededUser = userPage("7");
    // Without seeded records the later comparison could not show that the new tip-off leads the
    // existing ones, and an error reply would pass as an empty list.
    ASSERT_FALSE(seededCategory.empty());

    const auto created = call("POST", "/disclosure/main/create",
                              {{"uid", "7"}, {"uname", "市民七"}, {"content", "人民路的井盖松动了，过车时响声很大"},
                               {"cateid", "1"}, {"img1", "http://api.quvimarsk.test/disclosure/photo/upload.jpg"},
                               {"sign", backend::requestSign("7")}});
    ASSERT_EQ(created["errorCode"], 0) << created.dump();
    // The conversion to std::string throws if the id comes back as a number, so this also holds
    // the reply to a string id.
    const std::string id = created["data"]["disclose_id"];
    // The second post differs in both user and category. The exact comparisons below therefore
    // also show that it does not leak into category 1 or user 7's list.
    const auto second = call("POST", "/disclosure/main/create",
                             {{"uid", "8"}, {"uname", "市民八"}, {"content", "公交站牌倒了"}, {"cateid", "3"},
                              {"sign", backend::requestSign("8")}});
    const std::string otherId = second["data"]["disclose_id"];

    auto expectedCategory = seededCategory;
    // The expected page is one longer than before: the new tip-off is added in front and no seeded
    // record is pushed off page 1.
    expectedCategory.insert(expectedCategory.begin(), id);
    EXPECT_EQ(categoryPage("1"), expectedCategory);
    EXPECT_EQ(categoryPage("3").front(), otherId);
    // Later pages are the reply files' own.
    const auto secondPage = categoryPage("1", 2);
    EXPECT_FALSE(secondPage.empty());
    EXPECT_EQ(std::count(secondPage.begin(), secondPage.end(), id), 0);

    auto expectedUser = seededUser;
    expectedUser.insert(expectedUser.begin(), id);
    EXPECT_EQ(userPage("7"), expectedUser);
    EXPECT_EQ(userPage("8").front(), otherId);

    const auto shown = call("GET", "/disclosure/main/show?id=" + id);
    ASSERT_EQ(shown["errorCode"], 0);
    EXPECT_EQ(shown["data"]["content"], "人民路的井盖松动了，过车时响声很大");
    // The title is the first 12 characters of the content, counting the full-width comma. The cut
    // falls between characters, not at a byte count that could split one.
    EXPECT_EQ(shown["data"]["title"], "人民路的井盖松动了，过车");
    // One photo address was sent, in img1, and the count comes back as a string.
    EXPECT_EQ(shown["data"]["imgnum"], "1");
    EXPECT_EQ(shown["data"]["img1"], "http://api.quvimarsk.test/disclosure/photo/upload.jpg");
    EXPECT_EQ(shown["data"]["uname"], "市民七");
    // A seeded tip-off still comes from its file.
    EXPECT_EQ(call("GET", "/disclosure/main/show?id=101")["data"]["disclose_id"], "101");
}

// A multipart upload as the tip-off form sends it, with one file part
// under "imgfile" and the fields given.
testclient::CurlResult upload(std::uint16_t port, const std::vector<std::pair<std::string, std::string>>& fields,
                              const std::optional<std::string>& photo) {
    // The header names the boundary bare, each part starts with it after two dashes, and the
    // closing one has two more dashes behind it. The text must not occur inside a part, or the
    // part would end there.
    const std::string boundary = "14737809831466499882746641449";
    std::string body;
    for (const auto& [name, value] : fields) {
        // The empty line ends the part's headers. The line break after the value belongs to the
        // next delimiter, so it does not become part of the value.
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    }
    // With nullopt the file part is left out altogether, which is not the same as sending an empty
    // file. The photo is appended as a std::string, so zero bytes inside it survive.
    if (photo) {
        body += "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"imgfile\"; filename=\"image.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n" + *photo + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    testclient::CurlRequest request;
    request.url = "http://api.quvimarsk.test/disclosure/main/uploadimage";
    request.method = "POST";
    request.body = body;
    request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
    return testclient::fetch(port, request);
}

TEST_F(RunPostsTest, an_uploaded_photo_is_served_at_the_address_its_reply_gives_and_each_upload_has_its_own) {
    // The length is given because the literal holds a zero byte: 4 marker bytes, 13 of text, the
    // zero and 6 more make 24. Without it the string would stop after 17. The space after \xe0
    // also ends the hex escape, which would otherwise take in the f of "first".
    const std::string first("\xff\xd8\xff\xe0 first photo \0 bytes", 24), second = "\xff\xd8\xff\xe0 second";
    const auto one = nlohmann::json::parse(upload(server.port(), {{"uid", "7"}, {"sign", "x"}}, first).body);
    const auto two = nlohmann::json::parse(upload(server.port(), {{"uid", "7"}, {"sign", "x"}}, second).body);
    ASSERT_EQ(one["errorCode"], 0) << one.dump();
    const std::string address = one["data"]["imgfile"], otherAddress = two["data"]["imgfile"];
    EXPECT_NE(address, otherAddress);
    // Both photos are fetched after both uploads, so a second upload that overwrote the first
    // would show up here. The address is used just as the reply gave it.
    for (const auto& [at, bytes] : {std::pair{address, first}, std::pair{otherAddress, second}}) {
        testclient::CurlRequest get;
        get.url = at;
        const auto served = testclient::fetch(server.port(), get);
        EXPECT_EQ(served.status, 200) << at;
        EXPECT_EQ(served.body, bytes) << at;
    }
    // No file, or a video: the photo store keeps nothing of it.
    EXPECT_EQ(nlohmann::json::parse(upload(server.port(), {{"uid", "7"}}, std::nullopt).body)["errorCode"], 1);
    // The type field sends the upload down another path: the reply carries an address under
    // /disclosure/video/.
    const auto video = nlohmann::json::parse(upload(server.port(), {{"type", "video"}}, "mp4 bytes").body);
    EXPECT_NE(std::string(video["data"]["imgfile"]).find("/disclosure/video/"), std::string::npos) << video.dump();
}

// A tip-off's photo is kept in the state folder: a server started again on
// it serves the same bytes at the same address.
TEST(TipOffPhotos, an_uploaded_photo_is_served_by_the_next_server_on_the_same_state_folder) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "qv-photos-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    constexpr char kBytes[] = "\xff\xd8\xff\xe0 kept \0 photo";
    // Subtracting 1 drops the terminator the compiler adds, while the zero byte inside the photo
    // stays.
    const std::string photo(kBytes, sizeof kBytes - 1);
    std::string address;
    {
        // The inner block ends the first server's life before the second opens the same folder.
        // What the second serves must then come from the folder, not from the first one's memory.
        backend::Server first{backend::ServerOptions{.state = backend::StateStore::open(folder)}};
        backend::TipOffUploads::install(first);
        ASSERT_TRUE(first.start()) << first.lastError();
        const auto reply = nlohmann::json::parse(upload(first.port(), {{"uid", "7"}}, photo).body);
        ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
        address = reply["data"]["imgfile"];
    }
    backend::Server second{backend::ServerOptions{.state = backend::StateStore::open(folder)}};
    backend::TipOffUploads::install(second);
    ASSERT_TRUE(second.start()) << second.lastError();
    testclient::CurlRequest get;
    get.url = address;
    const auto served = testclient::fetch(second.port(), get);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, photo);
    // The server is stopped before its state folder is deleted under it.
    second.stop();
    std::filesystem::remove_all(folder);
}

TEST_F(RunPostsTest, a_tip_off_without_a_user_or_a_text_is_refused_and_not_kept) {
    const auto before = categoryPage("2");
    EXPECT_EQ(call("POST", "/disclosure/main/create", {{"uname", "无名"}, {"content", "没有用户"}, {"cateid", "2"}})
                  ["errorCode"], 1);
    // The sign is valid here, so the empty text is what gets the post refused.
    EXPECT_EQ(call("POST", "/disclosure/main/create",
                   {{"uid", "7"}, {"content", ""}, {"cateid", "2"}, {"sign", backend::requestSign("7")}})["errorCode"],
              1);
    // An explicit object sends {} as the body; call()'s default body would be sent as null.
    EXPECT_EQ(call("POST", "/disclosure/main/create", nlohmann::json::object())["errorCode"], 1);
    EXPECT_EQ(categoryPage("2"), before);
}

// A post past what the form can send is refused whole, with why, and
// nothing of it is kept; so is one whose sign is not its user's.
TEST_F(RunPostsTest, a_50_mb_post_or_one_past_the_forms_bounds_is_refused_with_a_clear_error_and_nothing_stored) {
    const auto before = categoryPage("2");
    const auto beforeUser = userPage("7");
    const std::string sign = backend::requestSign("7");
    // A post that is acceptable as it stands. Each case changes one field of it, so the refusal
    // can be put down to that field.
    const nlohmann::json post{{"uid", "7"}, {"uname", "市民七"}, {"content", "正常的爆料"}, {"cateid", "2"}, {"sign", sign}};
    struct Case {
        const char* what;
        nlohmann::json changes;
        int errorCode;
        const char* message;
    };
    // The order of checks matters: the 50 MB text is also far over 2000 characters, yet must get
    // the message about size, not the one about characters. The 2001 characters are 6003 bytes in
    // UTF-8. A wrong sign has its own code, 1002, apart from the 1 for bad content.
    const Case cases[] = {
        {"50 MB of text", {{"content", std::string(50 * 1024 * 1024, 'x')}}, 1, "爆料内容过大，请删减后再发布"},
        {"2001 characters", {{"content", repeated("路", 2001)}}, 1, "爆料内容不能超过 2000 字"},
        {"a name of 21 characters", {{"uname", std::string(21, 'n')}}, 1, "昵称过长"},
        {"a photo address of 600 bytes", {{"img2", "http://x.test/" + std::string(600, 'p')}}, 1, "图片地址不正确"},
        {"another user's sign", {{"sign", backend::requestSign("8")}}, 1002, "签名错误"},
        {"no sign", {{"sign", ""}}, 1002, "签名错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto body = post;
        for (const auto& [key, value] : c.changes.items()) body[key] = value;
        // Answered without a socket: the point is what the service keeps,
        // not how fast 50 MB cross a loaded machine's loopback.
        backend::RecordedRequest request;
        request.method = "POST";
        request.target = "/disclosure/main/create";
        // There is no URL on this path to give the host, so it is set as a header.
        request.headers = {{"Host", "api.quvimarsk.test"}, {"Content-Type", "application/json"}};
        request.body = body.dump();
        const auto reply = nlohmann::json::parse(server.answerDirectly(request).body, nullptr, false);
        // The reply is cut to 200 bytes in the failure message in case it is a long one.
        EXPECT_EQ(reply["errorCode"], c.errorCode) << reply.dump().substr(0, 200);
        EXPECT_EQ(reply["errorMsg"], c.message);
    }
    // One comparison after the loop covers the six cases, since they share category 2 and user 7.
    EXPECT_EQ(categoryPage("2"), before);
    EXPECT_EQ(userPage("7"), beforeUser);
    // 2000 characters fit.
    auto fits = post;
    // Together with the 2001-character case this pins the limit exactly: 2000 characters, or 6000
    // bytes, are accepted.
    fits["content"] = repeated("路", 2000);
    EXPECT_EQ(call("POST", "/disclosure/main/create", fits)["errorCode"], 0);
}

// The posted tip-offs come ten to a page, also for a list without a
// category, so no request gets all of them.
TEST_F(RunPostsTest, posted_tip_offs_are_paged_ten_at_a_time_with_or_without_a_category) {
    std::vector<std::string> posted;  // newest first
    // 23 rounds give 23 posts in category 9 and 23 without a category: two full pages of ten and a
    // third of three in each list.
    for (int i = 0; i < 23; ++i) {
        for (const char* category : {"9", ""}) {
            const auto created = call("POST", "/disclosure/main/create",
                                      {{"uid", "7"}, {"content", "第" + std::to_string(i) + "条"}, {"cateid", category},
                                       {"sign", backend::requestSign("7")}});
            ASSERT_EQ(created["errorCode"], 0);
            // An empty category string is false here, so the vector holds the category 9 ids
            // alone. Inserting at the front keeps it newest first, as the list is expected to be.
            if (*category) posted.insert(posted.begin(), created["data"]["disclose_id"].get<std::string>());
        }
    }
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto reply = call("GET", "/disclosure/main/list?&page=" + std::to_string(page) + "&cateid=9");
        // Page 1 covers positions 0 to 9, page 2 covers 10 to 19 and page 3 covers 20 to 22. The
        // last page must stop at end(), because first + 10 would run past the vector.
        const auto first = posted.begin() + (page - 1) * 10;
        const auto last = page == 3 ? posted.end() : first + 10;
        // The match is exact, so it also relies on the reply files adding no category 9 records of
        // their own to these pages.
        EXPECT_EQ(idsOf(reply["data"]["list"]), std::vector<std::string>(first, last));
        EXPECT_EQ(reply["data"]["isend"], page == 3 ? "1" : "0");
        const auto uncategorised = call("GET", "/disclosure/main/list?&page=" + std::to_string(page))["data"]["list"];
        // Counting by user leaves out records of others that may share the page. Three on page 3
        // also means the category 9 posts are not in this list: with all 46 there, that page would
        // hold ten.
        const auto ownPosts = std::count_if(uncategorised.begin(), uncategorised.end(),
                                            [](const nlohmann::json& record) { return record["uid"] == "7"; });
        EXPECT_EQ(ownPosts, page == 3 ? 3 : 10) << "a list without a category is a page too";
    }
    // User 7 has 46 posts by now, but page 1 shows ten of them, followed by the records of the
    // reply file.
    EXPECT_EQ(userPage("7").size(), 10u + beforeFilesOwnPageSize());
}

TEST_F(RunPostsTest, a_saved_module_arrangement_is_the_list_its_owner_gets_and_no_one_else) {
    const auto list = [&](const nlohmann::json& who) {
        return call("POST", "/systemapi_v38/ucmodule/getmymodule/", who)["data"];
    };
    const nlohmann::json device{{"uid", "0"}, {"deviceid", "D1"}};
    const auto served = list(device);
    const auto home = idsOf(served["dataList"]["com_app"], "id");
    const auto further = idsOf(served["dataList"]["other_app"], "id");
    // The arrangement below names home modules by position up to home[2] and takes one from the
    // further list.
    ASSERT_GE(home.size(), 3u);
    ASSERT_GE(further.size(), 1u);

    // The first further module traded in for the first home one, the third
    // home module moved to the front; ids the list does not have are left out.
    const std::string icoData = further[0] + "," + home[2] + ",999," + home[1];
    auto saved = device;
    saved["ico_data"] = icoData;
    ASSERT_EQ(call("POST", "/systemapi_v38/ucmodule/savemodule/", saved)["errorCode"], 0);

    const auto arranged = list(device);
    const auto arrangedHome = idsOf(arranged["dataList"]["com_app"], "id");
    const auto arrangedFurther = idsOf(arranged["dataList"]["other_app"], "id");
    // The home list keeps its length. Three of the saved ids are known, one of them from the
    // further list, so one former home module no longer fits.
    ASSERT_EQ(arrangedHome.size(), home.size());
    EXPECT_EQ(arrangedHome[0], further[0]);
    EXPECT_EQ(arrangedHome[1], home[2]);
    EXPECT_EQ(arrangedHome[2], home[1]);
    // home[0] is not among the saved ids, yet it follows directly after the three that are: the
    // remaining places are filled with modules the save did not name.
    EXPECT_EQ(arrangedHome[3], home[0]);
    // The module that lost its home place must turn up in the further list, so the two lists
    // together neither lose nor gain one.
    EXPECT_EQ(arrangedHome.size() + arrangedFurther.size(), home.size() + further.size());
    EXPECT_NE(arranged["lastTime"], served["lastTime"]);

    // Another device and a signed-in user still get the file's list.
    EXPECT_EQ(idsOf(list({{"uid", "0"}, {"deviceid", "D2"}})["dataList"]["com_app"], "id"), home);
    // The device id is the same D1 that saved the arrangement. With a uid other than 0 the user is
    // the owner, so the device's arrangement does not apply.
    EXPECT_EQ(idsOf(list({{"uid", "10086"}, {"deviceid", "D1"}})["dataList"]["com_app"], "id"), home);
    // A save without its list is refused.
    EXPECT_EQ(call("POST", "/systemapi_v38/ucmodule/savemodule/", device)["errorCode"], 1);
}

}  // namespace
