#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"

// HTTP/1.1 on the wire: reading one request from received bytes, writing the
// head of a reply. No I/O here, so the rules can be tested on plain text.
namespace backend::wire {

inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 256 * 1024 * 1024;

enum class Parse { Incomplete, Complete, Bad };

struct ParseOutcome {
    Parse result = Parse::Incomplete;
    std::size_t consumed = 0;  // bytes of `buffer` the complete request used
    std::string problem;       // why the request is bad
    int status = 400;          // the status a bad request is answered with (400, or 501 for a coding not done)
};

// Reads one request from a connection's bytes as they arrive: method,
// target, version, headers in order, body by Content-Length or chunked. Lines
// end in CRLF or a bare LF. Where the end of a request could be read two
// ways, the request is bad (answered and the connection closed, so nothing
// after it can pass for a second request): a field name that is not a token
// ("Content-Length : 5", a folded line), Content-Length together with
// Transfer-Encoding, and a Transfer-Encoding whose last coding is not exactly
// "chunked" (400) or that names other codings before it (501). Every byte is looked at once: the reader keeps its
// place between calls and takes the bytes it has read, so a body sent in many
// small chunks or small reads costs time in proportion to its size.
class RequestReader {
public:
    // Reads on in `bytes`: what arrived after the bytes this reader took
    // before. `consumed` tells how many bytes at the front it took now (the
    // caller drops them before the next call); on Complete the request ends
    // there and any bytes after it belong to the next one.
    ParseOutcome read(std::string_view bytes);
    // The request, once read() said Complete; the reader then starts afresh.
    RecordedRequest take();
    // Whether any byte of a request has been taken (for a time-out mid-request).
    bool started() const { return stage_ != Stage::BeforeRequest || pendingLine_ > 0; }
    // The body bytes the reader holds and those it has been told are coming
    // next: the rest of a Content-Length body, or of the current chunk.
    std::size_t bodyBytesToHold() const {
        const bool announced = stage_ == Stage::Body || stage_ == Stage::ChunkData;
        return request_.body.size() + (announced ? remaining_ : 0);
    }

private:
    enum class Stage { BeforeRequest, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };

    // The next line of `bytes` from `at`, without its line end; nothing while
    // the line is incomplete (what was searched is remembered).
    std::optional<std::string_view> nextLine(std::string_view bytes, std::size_t& at);
    std::optional<ParseOutcome> afterHead(std::size_t at);
    void takeBody(std::string_view bytes, std::size_t& at);
    ParseOutcome fail(std::string problem, int status = 400);

    Stage stage_ = Stage::BeforeRequest;
    RecordedRequest request_;
    std::size_t pendingLine_ = 0;  // bytes of an incomplete line already searched for its end
    std::size_t headBytes_ = 0;    // request line and headers, or trailers, so far
    std::size_t remaining_ = 0;    // bytes still to come of the body or the current chunk
    std::string problem_;          // why the request is bad, once it is
    int problemStatus_ = 400;
};

// Reads one request from the front of `buffer` into `request` (a whole
// buffer at once: RequestReader for bytes that arrive in pieces).
ParseOutcome parseRequest(std::string_view buffer, RecordedRequest& request);

// Whether the connection stays open after answering `request`.
bool keepsAlive(const RecordedRequest& request);

enum class ConnectionAfter { KeepOpen, Close };

// The first header of `reply` (its name) that cannot be written as one
// header line: a name that is not a token, or a value (the content type
// too) holding CR, LF, NUL or another control character but tab. The server
// answers such a reply with 500 instead, so no reply splits its own head.
std::optional<std::string> unwritableHeader(const Reply& reply);

// Status line and headers up to and including the blank line. `bodySize` is
// the number of bytes announced in Content-Length (ignored when chunked). A
// header unwritableHeader() names is left out, never written in pieces.
std::string renderHead(const Reply& reply, std::size_t bodySize, ConnectionAfter after);

// One chunk of a chunked body ("<hex size>\r\n<data>\r\n").
std::string renderChunk(std::string_view data);
inline constexpr std::string_view kLastChunk = "0\r\n\r\n";

std::string_view reasonPhrase(int status);

// A whole 200 reply to a GET cut to the request's Range, as a static file
// server does: 206 with Content-Range for one satisfiable range, 416 with
// "bytes */size" for a range starting past the end, the whole reply for no
// Range or one it does not take. A reply to a Range says Accept-Ranges.
Reply withRange(Reply reply, const RecordedRequest& request);

}  // namespace backend::wire
