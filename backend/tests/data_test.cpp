/*
 * Runs a real Server on a temporary reply folder and checks over HTTP how files become routes. A
 * request's Host is looked up in the hosts file to find a folder; below it come the method and
 * then the path, with an optional sidecar that changes the reply. Tests write their files first,
 * then start the server, then read dataProblems() and the replies. Problems in single files are
 * reported while the server keeps running, whereas a missing data folder makes start() fail. The
 * last test uses no folder and registers its route in code.
 */
#include "backend/Server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend/Codec.h"
#include "backend/tests/TestClient.h"

namespace {

namespace fs = std::filesystem;

// A reply folder of its own per test, removed afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and root
        // is taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "qv-backend-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Maps each host name to the folder that answers for it. Requests for api.quvimarsk.test
        // read host.new, those for old.quvimarsk.test read host.old.
        write("hosts.json", R"({"hosts": {"api.quvimarsk.test": "host.new", "old.quvimarsk.test": "host.old"}})");
    }
    void TearDown() override {
        // The server goes first, so the folder is not deleted under a running server.
        server.reset();
        fs::remove_all(root);
    }

    // Creates the parent folders and overwrites an existing file. The path must be relative, since
    // joining an absolute one would drop root. The stream is a temporary, so the content is
    // flushed and closed before the call returns.
    void write(const fs::path& relative, std::string_view content) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    void startServer() {
        // hostsFile is left unset, which makes the server use hosts.json in root.
        server = std::make_unique<backend::Server>(backend::ServerOptions{.dataDir = root});
        ASSERT_TRUE(server->start()) << server->lastError();
    }

    testclient::RawResponse request(std::string_view method, std::string_view host, std::string_view target,
                                    std::string_view body = {}) {
        // Content-Length is sent even for an empty body, and "Connection: close" asks the server
        // to end the connection after this one reply.
        return testclient::exchange(server->port(), std::string(method) + " " + std::string(target) +
                                                        " HTTP/1.1\r\nHost: " + std::string(host) +
                                                        "\r\nContent-Length: " + std::to_string(body.size()) +
                                                        "\r\nConnection: close\r\n\r\n" + std::string(body));
    }

    fs::path root;
    std::unique_ptr<backend::Server> server;
};

TEST_F(DataFolderTest, a_sidecar_gives_status_content_type_and_headers_in_order) {
    write("host.new/GET/shop/list.json", R"({"list":[]})");
    // A sidecar has the full name of its reply file, extension included, followed by ".meta.json".
    write("host.new/GET/shop/list.json.meta.json",
          R"({"status": 503, "contentType": "text/html", "headers": [["X-Z", "1"], ["Set-Cookie", "a=b"], ["X-A", "2"]]})");
    write("host.new/GET/shop/plain.xml", "<a/>");
    startServer();
    EXPECT_EQ(server->dataProblems(), std::vector<std::string>{});

    // The trailing slash and the query do not matter for the lookup: "/shop/list/?page=2" finds
    // list.json.
    const auto response = request("GET", "api.quvimarsk.test", "/shop/list/?page=2");
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, R"({"list":[]})");
    // Order counts here: the content type, then the sidecar's headers as listed (X-Z before X-A,
    // so not sorted), then the ones the server adds. The body {"list":[]} is 11 bytes long.
    const backend::HeaderList expected{{"Content-Type", "text/html"}, {"X-Z", "1"}, {"Set-Cookie", "a=b"},
                                       {"X-A", "2"},                  {"Content-Length", "11"},
                                       {"Connection", "close"}};
    EXPECT_EQ(response.headers, expected);

    // Without a sidecar the status is 200 and the content type follows from the file extension.
    const auto xml = request("GET", "api.quvimarsk.test", "/shop/plain");
    EXPECT_EQ(xml.status, 200);
    EXPECT_EQ(xml.header("Content-Type"), "text/xml; charset=utf-8");
}

TEST_F(DataFolderTest, file_names_map_to_paths_methods_and_variants) {
    write("host.old/GET/index.html", "<p>root</p>");
    write("host.old/GET/new/index.html", "<p>water</p>");
    write("host.old/ANY/anything.json", R"({"any":1})");
    write("host.old/POST/Json.json", R"({"errorCode":0})");
    // Each "@name=value" in a file name is a condition on the request's parameters, and a file may
    // have several.
    write("host.old/POST/Json@method=GetA.json", R"({"a":1})");
    write("host.old/POST/Json@method=GetA@city=1.json", R"({"a":"city"})");
    write("host.old/POST/Json@method=GetB.json", R"({"b":1})");
    startServer();
    EXPECT_EQ(server->dataProblems(), std::vector<std::string>{});

    struct Case {
        const char* method;
        const char* target;
        const char* body;
        const char* expected;
    };
    // An index.html answers for its folder's file path with or without the extension, and ANY
    // serves both GET and DELETE. For /Json, GetC fits no variant and gets the plain file.
    // "city=1&method=GetA" fits two variants, and the one with both conditions wins whatever the
    // parameter order. Parameters in the query count like those in the body.
    const Case cases[] = {
        {"GET", "/", "", "<p>root</p>"},
        {"GET", "/new/index.html", "", "<p>water</p>"},
        {"GET", "/new/index", "", "<p>water</p>"},
        {"GET", "/anything", "", R"({"any":1})"},
        {"DELETE", "/anything", "", R"({"any":1})"},
        {"POST", "/Json", "method=GetC", R"({"errorCode":0})"},
        {"POST", "/Json", "method=GetA&appVersion=1", R"({"a":1})"},
        {"POST", "/Json", "city=1&method=GetA", R"({"a":"city"})"},
        {"POST", "/Json?method=GetB", "", R"({"b":1})"},
    };
    for (const auto& c : cases) {
        const auto response = request(c.method, "old.quvimarsk.test", c.target, c.body);
        EXPECT_EQ(response.body, c.expected) << c.method << " " << c.target << " " << c.body;
    }
    // Json exists under POST alone, so a GET for it is a 404.
    EXPECT_EQ(request("GET", "old.quvimarsk.test", "/Json").status, 404);
}

TEST_F(DataFolderTest, the_text_fields_of_a_multipart_upload_choose_variants_and_its_files_do_not) {
    write("host.old/POST/upload.json", R"({"errorCode":1})");
    // A condition without a value asks just that the field is present.
    write("host.old/POST/upload@uid.json", R"({"errorCode":0})");
    startServer();
    // Adds the closing boundary and computes the length over the whole body. Each part has to end
    // with a line break so that the next boundary starts a line.
    const auto upload = [&](const std::string& parts) {
        const std::string body = parts + "--B--\r\n";
        return testclient::exchange(server->port(),
                                    "POST /upload HTTP/1.1\r\nHost: old.quvimarsk.test\r\n"
                                    "Content-Type: multipart/form-data; boundary=B\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body)
            .body;
    };
    const std::string uidField = "--B\r\nContent-Disposition: form-data; name=\"uid\"\r\n\r\n7\r\n";
    // The same field name and content as above, but the filename makes the part a file, so it does
    // not select the uid variant.
    const std::string uidFile =
        "--B\r\nContent-Disposition: form-data; name=\"uid\"; filename=\"uid.txt\"\r\n\r\n7\r\n";
    EXPECT_EQ(upload(uidField), R"({"errorCode":0})");
    EXPECT_EQ(upload(uidFile), R"({"errorCode":1})");
}

TEST_F(DataFolderTest, sidecar_fault_and_encoding_fields_apply) {
    write("host.new/GET/raw.json", R"({"gz":1})");
    write("host.new/GET/raw.json.meta.json", R"({"encoding": "gzip-without-header", "transfer": "chunked", "chunkSize": 3})");
    write("host.new/GET/cut.json", R"({"cut":"this body is cut in half"})");
    write("host.new/GET/cut.json.meta.json", R"({"fault": "truncate"})");
    startServer();
    EXPECT_EQ(server->dataProblems(), std::vector<std::string>{});

    const auto raw = request("GET", "api.quvimarsk.test", "/raw");
    EXPECT_EQ(raw.header("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(raw.header("Content-Encoding"));
    // The body is compressed although no header says so. Reading it back also needs the chunks of
    // 3 bytes to have been joined first.
    EXPECT_EQ(backend::inflate(raw.body), R"({"gz":1})");

    // The reply breaks off early, which the client reports through its complete flag.
    const auto cut = request("GET", "api.quvimarsk.test", "/cut");
    EXPECT_FALSE(cut.complete);
}

TEST_F(DataFolderTest, a_scramble_key_sends_the_body_scrambled_and_a_bad_key_is_reported) {
    write("host.old/POST/w.json", R"({"a":1})");
    write("host.old/POST/w.json.meta.json", R"({"scramble": 7})");
    write("host.old/POST/x.json", "{}");
    write("host.old/POST/x.json.meta.json", R"({"scramble": 12})");
    startServer();
    // The one problem belongs to x.json, whose key 12 is refused; key 7 is accepted.
    EXPECT_EQ(server->dataProblems().size(), 1u);
    EXPECT_EQ(request("POST", "old.quvimarsk.test", "/w").body, backend::scramble(R"({"a":1})", 7));
}

TEST_F(DataFolderTest, files_it_cannot_use_are_reported_and_the_rest_still_serves) {
    write("host.new/GET/good.json", "{}");
    write("host.new/GET/bad.json", "{}");
    write("host.new/GET/bad.json.meta.json", R"({"status": "two hundred", "colour": "red", "_comment": "fine"})");
    write("host.new/GET/orphan.json.meta.json", "{}");
    write("host.new/GET/twice.json", "1");
    write("host.new/GET/twice.txt", "2");
    write("host.new/get/lowercase.json", "{}");
    write("host.new/GET/broken.json", "{}");
    write("host.new/GET/broken.json.meta.json", "{not json");
    startServer();

    const auto problems = server->dataProblems();
    // Counts the problems that contain the given text.
    const auto mentions = [&](std::string_view needle) {
        return std::count_if(problems.begin(), problems.end(),
                             [&](const std::string& p) { return p.find(needle) != std::string::npos; });
    };
    EXPECT_EQ(mentions("\"status\""), 1);
    EXPECT_EQ(mentions("\"colour\""), 1);
    EXPECT_EQ(mentions("_comment"), 0);
    EXPECT_EQ(mentions("orphan.json.meta.json"), 1);
    EXPECT_EQ(mentions("twice.txt: same route as"), 1);
    EXPECT_EQ(mentions("/get"), 1);
    EXPECT_EQ(mentions("broken.json.meta.json: not a JSON object"), 1);
    // Six in total: two from bad.json's sidecar (a status that is no number and an unknown field),
    // and one each for the orphan sidecar, the second file of a route, the lowercase method folder
    // and the broken sidecar. Fields starting with an underscore are let through. The total
    // catches reports that the checks above do not look for.
    EXPECT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);

    EXPECT_EQ(request("GET", "api.quvimarsk.test", "/good").status, 200);
    // Of two files for one route, twice.json is kept and twice.txt is the one reported.
    EXPECT_EQ(request("GET", "api.quvimarsk.test", "/twice").body, "1");
}

TEST_F(DataFolderTest, a_missing_data_folder_or_broken_hosts_file_is_reported) {
    backend::Server missing(backend::ServerOptions{.dataDir = root / "nope"});
    EXPECT_FALSE(missing.start());
    EXPECT_NE(missing.lastError().find("nope"), std::string::npos);

    // Valid JSON but without a "hosts" entry. Unlike the missing folder, this does not stop the
    // server from starting.
    write("hosts.json", R"({"roles": []})");
    startServer();
    ASSERT_EQ(server->dataProblems().size(), 1u);
    EXPECT_NE(server->dataProblems()[0].find("hosts.json"), std::string::npos);
}

TEST_F(DataFolderTest, a_separate_hosts_file_can_be_given) {
    write("other-hosts.json", R"({"hosts": {"alt.quvimarsk.test": "host.new"}})");
    write("host.new/GET/x.txt", "from alt");
    server = std::make_unique<backend::Server>(
        backend::ServerOptions{.dataDir = root, .hostsFile = root / "other-hosts.json"});
    ASSERT_TRUE(server->start());
    EXPECT_EQ(request("GET", "alt.quvimarsk.test", "/x").body, "from alt");
    // The given file takes the place of hosts.json instead of adding to it, so a host named just
    // in hosts.json is unknown.
    EXPECT_EQ(request("GET", "api.quvimarsk.test", "/x").status, 404);
}

TEST(ServerWithoutData, serves_only_routes_given_in_code) {
    // With an empty dataDir there is no hosts file, so the route is registered under the request's
    // own host name.
    backend::Server server(backend::ServerOptions{.dataDir = {}});
    server.route("any.test", "GET", "/x", backend::Reply::text("code"));
    ASSERT_TRUE(server.start()) << server.lastError();
    EXPECT_EQ(testclient::exchange(server.port(), "GET /x HTTP/1.1\r\nHost: any.test\r\nConnection: close\r\n\r\n").body,
              "code");
    EXPECT_EQ(
        testclient::exchange(server.port(), "GET /x HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n")
            .status,
        404);
}

}  // namespace
