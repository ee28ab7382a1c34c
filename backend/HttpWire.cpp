/*
 * Turns received bytes into HTTP requests and replies into the bytes of a response head, body
 * chunk or byte range. The request reader is a state machine that takes bytes as they arrive: it
 * goes from request line to headers, then to a body of known length or to chunks and trailers, and
 * says how many bytes it used up. The caller passes the unused bytes again with new ones behind
 * them, and takes a complete request out before reading the next. Framing that could be understood
 * in two ways is refused instead of guessed. On the reply side, the range step changes status,
 * headers and body, so it has to run before the head is rendered.
 */
#include "backend/HttpWire.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "backend/Text.h"

namespace backend::wire {

namespace {

constexpr std::string_view kCrlf = "\r\n";

// A refused request reports 0 bytes used.
ParseOutcome bad(std::string problem, int status) { return {Parse::Bad, 0, std::move(problem), status}; }

// Splits at the first and the last space, so a target may itself hold spaces: "GET /a b HTTP/1.1"
// has the target "/a b". A line with a single space, such as "GET /", is refused. The fields are
// filled before the final check, so they mean nothing when this returns false.
bool parseRequestLine(std::string_view line, RecordedRequest& request) {
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) {
        return false;
    }
    request.method = std::string(line.substr(0, firstSpace));
    request.target = std::string(line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    request.version = std::string(line.substr(lastSpace + 1));
    return !request.method.empty() && !request.target.empty() && request.version.starts_with("HTTP/");
}

// RFC 9110 tchar: what a field name is made of.
bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// "Name: value"; false when the line has no name or the name is not a token:
// a blank before the colon ("Content-Length : 5") or at the start (a folded
// continuation line) is refused, as a proxy in front could read the line
// differently.
bool addHeaderLine(std::string_view line, HeaderList& headers) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const auto name = line.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), isTokenChar)) {
        return false;
    }
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(text::trim(line.substr(colon + 1))));
    return true;
}

// The whole text must be digits of the base: "12a", "-1", an empty text and a number too large for
// size_t all give nothing. In base 16, "1f" gives 31.
std::optional<std::size_t> parseSize(std::string_view digits, int base) {
    digits = text::trim(digits);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// Repeated fields are accepted when they agree: 5 and 5 give 5, while 5 and 6 conflict. Both a
// missing and a bad length return nothing, so `conflicting` is what tells them apart; the caller
// must set it to false first.
std::optional<std::size_t> announcedLength(const RecordedRequest& request, bool& conflicting) {
    std::optional<std::size_t> length;
    for (const auto& value : request.headerValues("Content-Length")) {
        const auto parsed = parseSize(value, 10);
        if (!parsed || (length && *length != *parsed)) {
            conflicting = true;
            return std::nullopt;
        }
        length = parsed;
    }
    return length;
}

bool isWritableName(std::string_view name) { return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar); }

// A header value may hold visible characters, blanks and tabs; a line break
// would end the header (and could start another).
bool isWritableValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        // As a signed char, a UTF-8 byte would be negative and be refused as a control character.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

enum class Framing { Chunked, NotChunked, UnsupportedCoding };

// The request's transfer codings, every Transfer-Encoding field read as one
// list: chunked only when "chunked" is the one and last coding.
Framing transferFraming(const RecordedRequest& request) {
    std::vector<std::string> codings;
    for (const auto& value : request.headerValues("Transfer-Encoding")) {
        std::string_view rest = value;
        for (;;) {
            const auto comma = rest.find(',');
            codings.emplace_back(text::trim(rest.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // "chunked, gzip" ends in another coding, so the end of the body could not be found. "gzip,
    // chunked" can be framed but not decoded here, which is why it gets a result of its own.
    if (codings.empty() || !text::equalsIgnoringCase(codings.back(), "chunked")) {
        return Framing::NotChunked;
    }
    return codings.size() == 1 ? Framing::Chunked : Framing::UnsupportedCoding;
}

bool hasHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& header : headers) {
        if (text::equalsIgnoringCase(header.first, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns the line at `at` without its line end and moves `at` behind it; a bare "\n" ends a line
// as well. When the end has not arrived, `at` stays and pendingLine_ keeps the length already
// searched. After "Hos", the next call with "Host: a\r\n" starts its search at index 3, which is
// right only if the bytes begin with that same unfinished line.
std::optional<std::string_view> RequestReader::nextLine(std::string_view bytes, std::size_t& at) {
    const auto end = bytes.find('\n', at + pendingLine_);
    if (end == std::string_view::npos) {
        pendingLine_ = bytes.size() - at;
        return std::nullopt;
    }
    auto line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    at = end + 1;
    pendingLine_ = 0;
    return line;
}

// Keeps the problem and its status, so that later reads repeat the same answer instead of parsing
// on in the middle of a broken request.
ParseOutcome RequestReader::fail(std::string problem, int status) {
    stage_ = Stage::Failed;
    problem_ = problem;
    problemStatus_ = status;
    return bad(std::move(problem), status);
}

// What follows the blank line that ends the head: nothing, a body of a given
// length or a chunked body. Nothing returned means: read on.
std::optional<ParseOutcome> RequestReader::afterHead(std::size_t at) {
    if (hasHeader(request_.headers, "Transfer-Encoding")) {
        // Either header alone frames the body; both at once may be read
        // either way by whoever stands between client and server.
        if (hasHeader(request_.headers, "Content-Length")) {
            return fail("Content-Length together with Transfer-Encoding");
        }
        switch (transferFraming(request_)) {
            case Framing::Chunked:
                request_.chunked = true;
                stage_ = Stage::ChunkSize;
                return std::nullopt;
            case Framing::UnsupportedCoding:
                return fail("transfer codings other than chunked are not supported", 501);
            case Framing::NotChunked:
                return fail("Transfer-Encoding must end in chunked");
        }
    }
    bool conflicting = false;
    // No Content-Length means no body. A conflict also ends up as 0 here, so it has to be checked
    // before the length is used.
    const auto length = announcedLength(request_, conflicting).value_or(0);
    if (conflicting) {
        return fail("bad or conflicting Content-Length");
    }
    // Refused from the announcement alone, before any of the body is stored.
    if (length > kMaxBodyBytes) {
        return fail("body too large");
    }
    if (length == 0) {
        stage_ = Stage::Done;
        return ParseOutcome{Parse::Complete, at, {}};
    }
    remaining_ = length;
    stage_ = Stage::Body;
    return std::nullopt;
}

// Moves what has arrived of the body or the current chunk into the body.
void RequestReader::takeBody(std::string_view bytes, std::size_t& at) {
    // Takes no more than the body still lacks, so the bytes of a following request stay unread in
    // the buffer.
    const auto taken = std::min(remaining_, bytes.size() - at);
    request_.body.append(bytes.substr(at, taken));
    at += taken;
    remaining_ -= taken;
}

// Runs through the stages until the request is complete, broken or out of bytes. `bytes` must
// begin right after what the previous call used up, because the position restarts at 0 while the
// stage and counters carry on. If 4 bytes of a 10-byte body are there, they are moved into the
// request, 6 remain and the outcome asks for more.
ParseOutcome RequestReader::read(std::string_view bytes) {
    std::size_t at = 0;
    const auto incomplete = [&] { return ParseOutcome{Parse::Incomplete, at, {}}; };
    for (;;) {
        switch (stage_) {
            case Stage::BeforeRequest:
            case Stage::Headers:
            case Stage::Trailers: {
                const auto lineStart = at;
                const auto line = nextLine(bytes, at);
                // An unfinished line counts towards the limit too, so a line that never ends is
                // refused instead of growing without bound.
                const auto lineBytes = line ? at - lineStart : pendingLine_;
                if (headBytes_ + lineBytes > kMaxHeadBytes) {
                    return fail(stage_ == Stage::Trailers ? "trailers too large" : "request head too large");
                }
                if (!line) {
                    return incomplete();
                }
                // Added once the line is complete; adding an unfinished line would count its bytes
                // again on the next read.
                headBytes_ += lineBytes;
                if (stage_ == Stage::BeforeRequest) {
                    // Blank lines before a request are allowed (a client's stray line end).
                    if (!line->empty()) {
                        if (!parseRequestLine(*line, request_)) {
                            return fail("bad request line");
                        }
                        stage_ = Stage::Headers;
                    }
                } else if (stage_ == Stage::Headers) {
                    if (line->empty()) {
                        headBytes_ = 0;  // from here on it counts trailers
                        // No outcome means that a body follows and the loop goes on in the stage
                        // just set.
                        if (auto outcome = afterHead(at)) {
                            return *outcome;
                        }
                    } else if (!addHeaderLine(*line, request_.headers)) {
                        return fail("bad header line");
                    }
                } else if (line->empty()) {
                    // Trailer lines are dropped after being counted; the empty one ends the
                    // request.
                    stage_ = Stage::Done;
                    return {Parse::Complete, at, {}};
                }
                break;
            }
            case Stage::ChunkSize: {
                const auto line = nextLine(bytes, at);
                if (!line) {
                    // Chunk size lines have no running total, so the limit applies to the single
                    // unfinished line.
                    return pendingLine_ > kMaxHeadBytes ? fail("bad chunk size") : incomplete();
                }
                // "1a;name=x" gives a chunk of 26 bytes.
                const auto size = parseSize(line->substr(0, line->find(';')), 16);  // extensions are ignored
                // Compares with the space left instead of adding, since a huge size could overflow
                // the sum. The subtraction cannot wrap, because earlier chunks passed this same
                // check.
                if (!size || *size > kMaxBodyBytes - request_.body.size()) {
                    return fail("bad chunk size");
                }
                remaining_ = *size;
                // A chunk of size 0 ends the data, and the trailers or the final empty line
                // follow.
                stage_ = *size == 0 ? Stage::Trailers : Stage::ChunkData;
                break;
            }
            case Stage::ChunkData:
                takeBody(bytes, at);
                if (remaining_ > 0) {
                    return incomplete();
                }
                stage_ = Stage::ChunkEnd;
                break;
            case Stage::ChunkEnd: {
                // The data is followed by a line end and nothing else.
                const auto line = nextLine(bytes, at);
                // One waiting byte may be the "\r" whose "\n" is still on its way; two without a
                // "\n" cannot be a line end.
                if ((line && !line->empty()) || (!line && pendingLine_ > 1)) {
                    return fail("chunk not followed by CRLF");
                }
                if (!line) {
                    return incomplete();
                }
                stage_ = Stage::ChunkSize;
                break;
            }
            case Stage::Body:
                takeBody(bytes, at);
                if (remaining_ > 0) {
                    return incomplete();
                }
                stage_ = Stage::Done;
                return {Parse::Complete, at, {}};
            case Stage::Done:
                // Reading again uses no bytes and changes nothing until take() has fetched the
                // request.
                return {Parse::Complete, at, {}};
            case Stage::Failed:
                return bad(problem_, problemStatus_);
        }
    }
}

// Hands the request out and resets the stage, counters and stored problem, so the same reader can
// start on the next request of the connection. Meant for after a Complete outcome: earlier, it
// would give away a partly filled request and lose the position in it.
RecordedRequest RequestReader::take() {
    auto request = std::move(request_);
    *this = RequestReader{};
    return request;
}

// For a buffer that should hold a whole request. `request` stays as it was unless the outcome is
// Complete, and progress on an incomplete one is lost, so the next try needs all the bytes again.
ParseOutcome parseRequest(std::string_view buffer, RecordedRequest& request) {
    RequestReader reader;
    const auto outcome = reader.read(buffer);
    if (outcome.result == Parse::Complete) {
        request = reader.take();
    }
    return outcome;
}

// HTTP/1.0 closes unless the client asks to keep the connection; later versions keep it unless the
// client asks to close.
bool keepsAlive(const RecordedRequest& request) {
    const auto connection = request.header("Connection").value_or("");
    if (request.version == "HTTP/1.0") {
        return text::findIgnoringCase(connection, "keep-alive") != std::string_view::npos;
    }
    return text::findIgnoringCase(connection, "close") == std::string_view::npos;
}

// Names the first header that renderHead() would leave out, so a caller can report it before the
// head is written. The content type is checked first.
std::optional<std::string> unwritableHeader(const Reply& reply) {
    if (!isWritableValue(reply.contentType)) {
        return std::string("Content-Type");
    }
    for (const auto& [name, value] : reply.headers) {
        if (!isWritableName(name) || !isWritableValue(value)) {
            return name;
        }
    }
    return std::nullopt;
}

// `bodySize` has to be the length of the body as it is sent, so after any compression. Headers set
// by the reply itself win over the ones derived here, which avoids sending the same field twice.
std::string renderHead(const Reply& reply, std::size_t bodySize, ConnectionAfter after) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(reasonPhrase(reply.status)) + "\r\n";
    // Leaves out a header that cannot be written, since a line break in its value would start a
    // header of its own.
    const auto line = [&head](std::string_view name, std::string_view value) {
        if (isWritableName(name) && isWritableValue(value)) {
            head.append(name).append(": ").append(value).append(kCrlf);
        }
    };
    if (!reply.contentType.empty() && !hasHeader(reply.headers, "Content-Type")) {
        line("Content-Type", reply.contentType);
    }
    for (const auto& [name, value] : reply.headers) {
        line(name, value);
    }
    if (!hasHeader(reply.headers, "Content-Encoding")) {
        if (reply.encoding == Encoding::Gzip) {
            line("Content-Encoding", "gzip");
        } else if (reply.encoding == Encoding::Deflate) {
            line("Content-Encoding", "deflate");
        }
    }
    // A chunked body marks its own end, so no length is added for it.
    if (reply.transfer == Transfer::Chunked) {
        line("Transfer-Encoding", "chunked");
    } else if (!hasHeader(reply.headers, "Content-Length")) {
        line("Content-Length", std::to_string(bodySize));
    }
    // Without this header an HTTP/1.1 client may take the connection as staying open.
    if (after == ConnectionAfter::Close) {
        line("Connection", "close");
    }
    head.append(kCrlf);
    return head;
}

// 26 bytes are sent as "1a", a line end, the data and another line end. Empty data gives "0" and
// two line ends, which finishes a chunked body without trailers, so it must not be sent for a mere
// pause in the data.
std::string renderChunk(std::string_view data) {
    char size[20];
    const auto end = std::to_chars(size, size + sizeof size, data.size(), 16).ptr;
    std::string chunk(size, end);
    chunk.append(kCrlf).append(data).append(kCrlf);
    return chunk;
}

std::string_view reasonPhrase(int status) {
    struct Entry {
        int status;
        std::string_view reason;
    };
    // The count is part of the type: a new entry needs it raised, or the table does not compile.
    static constexpr std::array<Entry, 23> kReasons{{
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {413, "Payload Too Large"},
        {416, "Range Not Satisfiable"},
        {431, "Request Header Fields Too Large"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    }};
    for (const auto& entry : kReasons) {
        if (entry.status == status) {
            return entry.reason;
        }
    }
    return "Unknown";
}

namespace {

// "bytes=a-b", "bytes=a-" or "bytes=-n" against a body of `size` bytes: the
// first and last byte; nothing for a header this server does not take (several
// ranges, another unit: the whole body is sent), and a first byte past the
// end as {size, size}.
std::optional<std::pair<std::size_t, std::size_t>> singleRange(std::string_view header, std::size_t size) {
    constexpr std::string_view kUnit = "bytes=";
    if (header.substr(0, kUnit.size()) != kUnit) return std::nullopt;
    header.remove_prefix(kUnit.size());
    if (header.find(',') != std::string_view::npos) return std::nullopt;
    const auto dash = header.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // Accepts plain digits only; a sign, a blank or an overflowing number makes the whole header
    // be ignored.
    const auto number = [](std::string_view text) -> std::optional<std::size_t> {
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    const auto first = header.substr(0, dash);
    const auto last = header.substr(dash + 1);
    // For 10 bytes, "-3" gives 7 to 9 and "-50" gives 0 to 9. "-0" asks for nothing and is
    // ignored.
    if (first.empty()) {  // the last n bytes
        const auto count = number(last);
        if (!count || *count == 0) return std::nullopt;
        // An empty body has no last byte, and size - 1 would wrap around.
        if (size == 0) return std::pair{size, size};
        return std::pair{size - std::min(*count, size), size - 1};
    }
    const auto from = number(first);
    if (!from) return std::nullopt;
    if (*from >= size) return std::pair{size, size};
    // `from` is below `size` here, so the size is at least 1 and the subtraction holds.
    std::size_t to = size - 1;
    if (!last.empty()) {
        const auto until = number(last);
        // A backward range such as "5-2" is ignored, which sends the whole body.
        if (!until || *until < *from) return std::nullopt;
        // An end past the body is cut back: "4-99" of 10 bytes gives 4 to 9.
        to = std::min(*until, size - 1);
    }
    return std::pair{*from, to};
}

}  // namespace

namespace {

// The part of a body of `size` bytes that a reply sends.
struct Cut {
    std::size_t from = 0;
    std::size_t length = 0;
};

// Sets the reply's status and range headers for the request's Range against
// a body of `size` bytes, and says which part of the body to send.
Cut cutToRange(Reply& reply, std::size_t size, const RecordedRequest& request) {
    const Cut whole{0, size};
    // Only a whole plain body can be cut: ranges of compressed, streamed or
    // faulty replies are not offered.
    if (reply.status != 200 || request.method != "GET" || reply.encoding != Encoding::Identity ||
        reply.transfer != Transfer::ContentLength || reply.fault != Fault::None) {
        return whole;
    }
    const auto header = request.header("Range");
    if (!header) return whole;
    // Set as soon as a range was asked for, even if that range is then ignored and the whole body
    // goes out.
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    const auto range = singleRange(*header, size);
    if (!range) return whole;
    const std::string total = std::to_string(size);
    // Nothing of the body can satisfy the request: the client gets the total size in the header
    // and the empty cut sends no bytes.
    if (range->first >= size) {
        reply.status = 416;
        reply.headers.emplace_back("Content-Range", "bytes */" + total);
        return {};
    }
    reply.status = 206;
    reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                    std::to_string(range->second) + "/" + total);
    // Both ends are included, hence the 1: bytes 4 to 9 of 10 have the header "bytes 4-9/10" and a
    // length of 6.
    return {range->first, range->second + 1 - range->first};
}

}  // namespace

Reply withRange(Reply reply, const RecordedRequest& request) {
    // A shared body is left as it is; the reply just narrows the part of it that it sends.
    if (reply.sharedBody) {
        const Cut cut = cutToRange(reply, reply.sharedPart.size(), request);
        reply.sharedPart = reply.sharedPart.substr(cut.from, cut.length);
        return reply;
    }
    const Cut cut = cutToRange(reply, reply.body.size(), request);
    // In place: a large file is not copied again.
    reply.body.resize(cut.from + cut.length);
    // The tail was cut first, while `from` still counted from the start of the full body; dropping
    // the front now leaves exactly `length` bytes. For an uncut body both steps change nothing.
    reply.body.erase(0, cut.from);
    return reply;
}

}  // namespace backend::wire
