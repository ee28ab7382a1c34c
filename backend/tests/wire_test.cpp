/*
 * Checks the HTTP wire code by plain calls on strings, with no socket involved. One part feeds
 * request text to the parser, whole or in pieces, and compares the result, the bytes consumed and
 * the request filled in. The rest builds requests and replies by hand to check the keep-alive
 * decision, the rendered reply head and the cutting of a body to a range. Most tests walk a table
 * of cases, so a new rule is usually a new row.
 */
#include "backend/HttpWire.h"

#include <gtest/gtest.h>

namespace {

using backend::RecordedRequest;
using backend::wire::Parse;
using backend::wire::parseRequest;

TEST(HttpWire, reads_the_request_line_headers_in_order_and_a_content_length_body) {
    const std::string text =
        "POST /Json?b=2&a=1 HTTP/1.1\r\nHost: old.quvimarsk.test\r\nUser_Agent: iphone\r\n"
        "Content-Length: 5\r\nX-Empty:\r\n\r\nhello";
    RecordedRequest request;
    const auto outcome = parseRequest(text, request);
    ASSERT_EQ(outcome.result, Parse::Complete);
    // Consumed covers the head and the five body bytes, so nothing is left over for a next
    // request.
    EXPECT_EQ(outcome.consumed, text.size());
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/Json?b=2&a=1");
    EXPECT_EQ(request.version, "HTTP/1.1");
    // The comparison covers order and spelling: a name with an underscore is kept as sent, and a
    // header with nothing after its colon stays in the list with an empty value.
    const backend::HeaderList expected{
        {"Host", "old.quvimarsk.test"}, {"User_Agent", "iphone"}, {"Content-Length", "5"}, {"X-Empty", ""}};
    EXPECT_EQ(request.headers, expected);
    EXPECT_EQ(request.body, "hello");
}

TEST(HttpWire, decodes_a_chunked_body_with_extensions_and_trailers) {
    // The first chunk's four bytes are "ab" and a CRLF of its own, so the data must be taken by
    // its size and not up to a line end. The text after ';' and the trailer line are consumed but
    // don't reach the body.
    const std::string text =
        "POST /up HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
        "4;note=x\r\nab\r\n\r\n3\r\ncde\r\n0\r\nX-Trailer: 1\r\n\r\nGET /next";
    RecordedRequest request;
    const auto outcome = parseRequest(text, request);
    ASSERT_EQ(outcome.result, Parse::Complete);
    EXPECT_EQ(request.body, "ab\r\ncde");
    EXPECT_TRUE(request.chunked);
    EXPECT_EQ(text.substr(outcome.consumed), "GET /next");  // a pipelined request stays in the buffer
}

TEST(HttpWire, tells_incomplete_from_bad_input) {
    struct Case {
        const char* text;
        Parse expected;
    };
    // Incomplete means that more bytes could still finish the request; Bad means that none could.
    // A chunk of size 2 holding "abc" is bad at the 'c', where a line end has to stand, while "ab"
    // and a lone CR is incomplete, as the LF may come next. Two different Content-Length values
    // are bad even though enough body bytes are there.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: a", Parse::Incomplete},
        {"POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nshort", Parse::Incomplete},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", Parse::Incomplete},
        {"GARBAGE\r\n\r\n", Parse::Bad},
        {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", Parse::Bad},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", Parse::Bad},
        {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", Parse::Bad},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", Parse::Bad},
        // The same Content-Length twice is a client fault the log shows, not a bad request.
        {"POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok", Parse::Complete},
        // Bare LF line ends, also mixed with CRLF and in chunk lines.
        {"GET / HTTP/1.1\nHost: a\n\n", Parse::Complete},
        {"\nGET / HTTP/1.1\r\nHost: a\n\r\n", Parse::Complete},
        {"POST / HTTP/1.1\nTransfer-Encoding: chunked\n\n2\nab\n0\n\n", Parse::Complete},
        {"GET / HTTP/1.1\nHost: a\n", Parse::Incomplete},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", Parse::Bad},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r", Parse::Incomplete},
    };
    for (const auto& c : cases) {
        RecordedRequest request;
        EXPECT_EQ(parseRequest(c.text, request).result, c.expected) << c.text;
    }
}

// Requests whose end could be read two ways are refused: a server and a
// proxy before it that read them differently would see different requests.
TEST(HttpWire, framing_that_could_be_read_two_ways_is_refused_with_its_status) {
    struct Case {
        const char* text;
        Parse expected;
        int status;  // of a bad request
    };
    // The first row is refused although both readings end at the same place: "0", CRLF, CRLF is
    // five bytes. In the second they differ: by Content-Length 0 the body is empty and those five
    // bytes would start the next request. A blank before the colon, a folded line or a character
    // not allowed in a name is refused as well. A gzip coding ahead of chunked gets 501, whether
    // in one header or two; the other refused codings get 400.
    const Case cases[] = {
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n0\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nContent-Length : 5\r\n\r\nhello", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nContent-Length\t: 5\r\n\r\nhello", Parse::Bad, 400},
        {"GET / HTTP/1.1\r\nHost: a\r\n folded: line\r\n\r\n", Parse::Bad, 400},
        {"GET / HTTP/1.1\r\nHo(st: a\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: xchunked\r\n\r\n0\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked, identity\r\n\r\n0\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: identity\r\n\r\n", Parse::Bad, 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", Parse::Bad, 501},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Parse::Bad,
         501},
        // Exactly chunked, in any case and with blanks around it, is read.
        {"POST / HTTP/1.1\r\nTransfer-Encoding:  Chunked \r\n\r\n2\r\nab\r\n0\r\n\r\n", Parse::Complete, 0},
        {"POST / HTTP/1.1\r\nContent-Length:5\r\n\r\nhello", Parse::Complete, 0},
    };
    for (const auto& c : cases) {
        RecordedRequest request;
        const auto outcome = parseRequest(c.text, request);
        EXPECT_EQ(outcome.result, c.expected) << c.text;
        // Rows that are read carry a 0 that isn't compared.
        if (c.expected == Parse::Bad) {
            EXPECT_EQ(outcome.status, c.status) << c.text;
        }
    }
}

struct ReadInPieces {
    // Starting as Incomplete lets the feeding loop begin, and it is also the answer if the text
    // runs out before the request ends.
    Parse result = Parse::Incomplete;
    std::size_t taken = 0;  // bytes the reader took in all
    // Filled only when the result is Complete.
    RecordedRequest request;
};

// Gives `text` to a reader `first` bytes, then `later` bytes at a time,
// dropping what it takes each time, as the server does.
ReadInPieces readInPieces(std::string_view text, std::size_t first, std::size_t later) {
    // One reader serves all pieces: it has to remember what it took, because those bytes are
    // erased from the buffer after each step.
    backend::wire::RequestReader reader;
    ReadInPieces read;
    std::string pending;
    // Stops at the first result other than Incomplete, so later bytes may never be fed. Both piece
    // sizes must be above zero, or fed would stand still and the loop would not end.
    for (std::size_t fed = 0; read.result == Parse::Incomplete && fed < text.size();) {
        const auto piece = text.substr(fed, fed == 0 ? first : later);
        pending += piece;
        fed += piece.size();
        const auto step = reader.read(pending);
        // Only the bytes taken are dropped; the rest stays in front of the next piece. Without
        // this the reader would be given the same bytes twice.
        pending.erase(0, step.consumed);
        read.taken += step.consumed;
        read.result = step.result;
    }
    if (read.result == Parse::Complete) read.request = reader.take();
    return read;
}

TEST(HttpWire, a_request_read_in_pieces_reads_as_it_does_whole) {
    // Mixes what is hard to cut: a blank line ahead of the request, CRLF and bare LF ends, a chunk
    // extension, a trailer and a second request behind. Chunk sizes are hexadecimal, so "10"
    // stands for the 16 bytes of "from 0123456789a".
    const std::string text =
        "\r\nPOST /up?a=1 HTTP/1.1\r\nHost: x.test\nTransfer-Encoding: chunked\r\n\r\n"
        "3;ext\r\nabc\r\n10\nfrom 0123456789a\n0\r\nTrailer: 1\n\r\n"
        "GET /next HTTP/1.1\r\n\r\n";
    RecordedRequest whole;
    const auto outcome = parseRequest(text, whole);
    // The whole read is the yardstick for all the pieces, so it has to succeed first.
    ASSERT_EQ(outcome.result, Parse::Complete);
    ASSERT_EQ(whole.body, "abcfrom 0123456789a");

    std::vector<std::pair<std::size_t, std::size_t>> pieces{{1, 1}};  // a byte at a time
    // Cuts once at each place inside the first request, so also between CR and LF and between the
    // two digits of "10". The second size is the full text length, which substr trims to what
    // remains.
    for (std::size_t split = 1; split < outcome.consumed; ++split) pieces.emplace_back(split, text.size());
    for (const auto& [first, later] : pieces) {
        const auto read = readInPieces(text, first, later);
        ASSERT_EQ(read.result, Parse::Complete) << first << "/" << later;
        // The sum over all steps must equal the whole read's count; a larger one would mean bytes
        // of the second request were swallowed.
        EXPECT_EQ(read.taken, outcome.consumed) << first << "/" << later;
        EXPECT_EQ(read.request.target, whole.target);
        EXPECT_EQ(read.request.headers, whole.headers);
        EXPECT_EQ(read.request.body, whole.body) << first << "/" << later;
    }
}

TEST(HttpWire, keep_alive_follows_the_version_and_connection_header) {
    struct Case {
        const char* version;
        const char* connection;
        bool keepsAlive;
    };
    // HTTP/1.1 stays open unless told to close, and HTTP/1.0 closes unless asked to stay open. A
    // null connection stands for a request without that header.
    const Case cases[] = {
        {"HTTP/1.1", nullptr, true},       {"HTTP/1.1", "close", false},
        {"HTTP/1.0", nullptr, false},      {"HTTP/1.0", "Keep-Alive", true},
    };
    for (const auto& c : cases) {
        RecordedRequest request;
        request.version = c.version;
        if (c.connection) request.headers.emplace_back("Connection", c.connection);
        EXPECT_EQ(backend::wire::keepsAlive(request), c.keepsAlive) << c.version << " " << (c.connection ? c.connection : "");
    }
}

TEST(HttpWire, reply_head_puts_explicit_headers_in_order_and_adds_only_what_is_missing) {
    backend::Reply reply;
    reply.status = 404;
    reply.contentType = "application/json";
    reply.headers = {{"Content-Type", "text/html"}, {"X-B", "2"}, {"X-A", "1"}};
    reply.encoding = backend::Encoding::Gzip;
    // The explicit Content-Type wins over contentType, so "application/json" doesn't appear. The
    // headers added for the reply follow the explicit ones. The length is the 12 passed in, not
    // the size of the reply's own body, which is empty here.
    EXPECT_EQ(backend::wire::renderHead(reply, 12, backend::wire::ConnectionAfter::Close),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nX-B: 2\r\nX-A: 1\r\n"
              "Content-Encoding: gzip\r\nContent-Length: 12\r\nConnection: close\r\n\r\n");

    backend::Reply chunked;
    chunked.transfer = backend::Transfer::Chunked;
    chunked.encoding = backend::Encoding::GzipWithoutHeader;
    // The 99 must not show up: a chunked reply has no Content-Length, as its chunks mark the end.
    // GzipWithoutHeader leaves out Content-Encoding, and KeepOpen adds no Connection line.
    EXPECT_EQ(backend::wire::renderHead(chunked, 99, backend::wire::ConnectionAfter::KeepOpen),
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
}

// The files the server serves answer a Range as a static file server does.
TEST(HttpWire, a_range_cuts_a_whole_reply_to_206_and_past_the_end_is_416) {
    // Each digit of the body equals its offset, so the expected text shows which bytes were cut.
    // An end past the body is pulled back: 8-100 becomes 8-9. A suffix counts from the end: -3
    // starts at 10 - 3 = 7. A start at 10 is already past the last byte, 9, and gets 416 with just
    // the total length. A reversed range or another unit is ignored, not refused.
    const struct {
        const char* range;  // nullptr: no Range header
        int status;
        const char* body;
        const char* contentRange;  // "" for none
    } cases[] = {
        {nullptr, 200, "0123456789", ""},
        {"bytes=2-4", 206, "234", "bytes 2-4/10"},
        {"bytes=7-", 206, "789", "bytes 7-9/10"},
        {"bytes=8-100", 206, "89", "bytes 8-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},
        {"bytes=10-", 416, "", "bytes */10"},
        {"bytes=1-2,4-5", 200, "0123456789", ""},  // several ranges: the whole body
        {"items=1-2", 200, "0123456789", ""},
        {"bytes=5-2", 200, "0123456789", ""},
    };
    // The body held by the reply, and one shared by many replies (a route's).
    const auto shared = std::make_shared<const std::string>("0123456789");
    backend::Reply kept;
    kept.sharedBody = shared;
    kept.sharedPart = *shared;
    // Both ways of holding the body run through the same table and must give the same answers. The
    // reply is const here, so each case starts from the uncut body.
    for (const auto& whole : {backend::Reply{.body = "0123456789"}, kept}) {
        for (const auto& c : cases) {
            RecordedRequest request;
            request.method = "GET";
            if (c.range) request.headers.emplace_back("Range", c.range);
            const auto reply = backend::wire::withRange(whole, request);
            const std::string label = std::string(c.range ? c.range : "(none)") + (whole.sharedBody ? " shared" : "");
            EXPECT_EQ(reply.status, c.status) << label;
            EXPECT_EQ(reply.bodyView(), c.body) << label;
            // Stays empty when the reply has no such header, which is what the rows for a whole
            // body expect.
            std::string contentRange;
            for (const auto& [name, value] : reply.headers) {
                if (name == "Content-Range") contentRange = value;
            }
            EXPECT_EQ(contentRange, c.contentRange) << label;
        }
    }
    EXPECT_EQ(*shared, "0123456789") << "the shared body is never changed";
    RecordedRequest head;
    head.method = "GET";
    // This range is valid and would give 206 on a plain body, so the encoding alone accounts for
    // the 200.
    head.headers.emplace_back("Range", "bytes=0-1");
    const auto compressed =
        backend::wire::withRange(backend::Reply{.body = "0123456789", .encoding = backend::Encoding::Gzip}, head);
    EXPECT_EQ(compressed.status, 200) << "a compressed reply is not cut";
}

}  // namespace
