#pragma once

#include <cstddef>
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
};

// Reads one request from the front of `buffer` into `request` (method,
// target, version, headers in order, body by Content-Length or chunked).
ParseOutcome parseRequest(std::string_view buffer, RecordedRequest& request);

// Whether the connection stays open after answering `request`.
bool keepsAlive(const RecordedRequest& request);

enum class ConnectionAfter { KeepOpen, Close };

// Status line and headers up to and including the blank line. `bodySize` is
// the number of bytes announced in Content-Length (ignored when chunked).
std::string renderHead(const Reply& reply, std::size_t bodySize, ConnectionAfter after);

// One chunk of a chunked body ("<hex size>\r\n<data>\r\n").
std::string renderChunk(std::string_view data);
inline constexpr std::string_view kLastChunk = "0\r\n\r\n";

std::string_view reasonPhrase(int status);

}  // namespace backend::wire
