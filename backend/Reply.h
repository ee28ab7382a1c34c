#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

// Header lines in the order they are sent or were received, names spelt
// exactly as written ("User_Agent" stays "User_Agent").
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// How the reply body goes on the wire.
enum class Encoding {
    Identity,           // as given
    Gzip,               // gzip-compressed, with "Content-Encoding: gzip"
    GzipWithoutHeader,  // gzip bytes as the body and no Content-Encoding (the client must inflate)
    Deflate,            // zlib-compressed, with "Content-Encoding: deflate"
};

enum class Transfer {
    ContentLength,  // one Content-Length header, body in one piece
    Chunked,        // "Transfer-Encoding: chunked", body in chunks of `chunkSize` bytes
};

// Ways a reply goes wrong on purpose, for tests of the client's error paths.
enum class Fault {
    None,
    Truncate,           // announce the whole body, send half of it, then close
    CloseWithoutReply,  // close the connection without sending anything
    Reset,              // abort the connection (TCP reset) without sending anything
    Hang,               // never answer; the connection is held until the server stops
};

// One scripted reply. A plain record: build it with designated initialisers,
// e.g. Reply{.status = 500, .body = "oops"}, or with the factories below.
// (Every member has a default initialiser, so leaving some out is fine.)
struct Reply {
    int status = 200;
    // Sent as Content-Type unless empty or `headers` already carries one.
    std::string contentType{};
    // Sent verbatim and in order after Content-Type. A Content-Length or
    // Content-Encoding given here replaces the one the server would add.
    HeaderList headers{};
    std::string body{};
    // Real seconds to wait before answering (cut short when the server stops).
    double delaySeconds = 0;
    Encoding encoding = Encoding::Identity;
    Transfer transfer = Transfer::ContentLength;
    std::size_t chunkSize = 1024;
    // Real seconds between chunks: a body that keeps coming, slowly.
    double chunkPauseSeconds = 0;
    Fault fault = Fault::None;
    // Set by a handler for a request that is not its to answer: the reply
    // folder answers it as if the handler were not there.
    bool passOn = false;
    // A body kept once and shared by many replies (a route's fixed reply, a
    // large file read by ranges): when set, the reply sends `sharedPart`, a
    // part of it, and `body` is not used; a range is cut without a copy.
    std::shared_ptr<const std::string> sharedBody{};
    std::string_view sharedPart{};

    // What the reply sends: `body`, or the part of the shared body.
    std::string_view bodyView() const { return sharedBody ? sharedPart : std::string_view(body); }

    static Reply json(std::string body, int status = 200);
    static Reply html(std::string body, int status = 200);
    static Reply xml(std::string body, int status = 200);
    static Reply text(std::string body, int status = 200);
    // A JSON text cut off in the middle of an envelope.
    static Reply malformedJson();
    // A handler's way of leaving a request to the reply folder.
    static Reply passToFiles() { return Reply{.passOn = true}; }
};

// The content type that a reply file's extension stands for ("json" →
// "application/json; charset=utf-8"); "application/octet-stream" when unknown.
std::string contentTypeForExtension(std::string_view extension);

}  // namespace backend
