#pragma once

// Clients for the backend's own tests: a raw socket client that sends bytes
// exactly as written, and a libcurl client that maps every host to the
// server as the network layer does (CONNECT_TO), routing by Host header.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Reply.h"

namespace testclient {

// Every wait in these clients is bounded by this, so a broken server fails
// the test instead of hanging it. It is a guard, not a measure: each wait ends
// on what it waits for (bytes, a close, an answer), and a working server gets
// there long before it even when the machine is loaded or the build is
// several times slower (ThreadSanitizer).
inline constexpr int kWaitMs = 120'000;

inline int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends all of `data`; false when the peer goes away or it takes more than
// kWaitMs in all (a server that reads too slowly fails the test too).
inline bool sendText(int fd, std::string_view data) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!data.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd writable{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) <= 0) return false;
        const auto sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

struct Received {
    std::string bytes;
    bool closed = false;  // the peer closed the connection (else kWaitMs passed with nothing new)
};

// Reads what arrives until the peer closes, or nothing arrives for kWaitMs.
inline Received receiveUntilClosed(int fd) {
    Received received;
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, kWaitMs) <= 0) return received;
        char chunk[16384];
        const auto count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0) {
            received.closed = true;
            return received;
        }
        received.bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

inline std::string readUntilClosed(int fd) { return receiveUntilClosed(fd).bytes; }

struct RawResponse {
    int status = 0;
    backend::HeaderList headers;
    std::string body;  // de-chunked
    bool complete = false;

    std::optional<std::string> header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), std::string(name).c_str()) == 0) return value;
        }
        return std::nullopt;
    }
};

// Parses one response from the front of `data`; `consumed` is how much it used.
inline RawResponse parseResponse(std::string_view data, std::size_t& consumed) {
    RawResponse response;
    consumed = 0;
    const auto headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return response;
    const auto head = data.substr(0, headEnd);
    response.status = std::stoi(std::string(head.substr(9, 3)));
    const auto firstLineEnd = head.find("\r\n");
    auto rest = firstLineEnd == std::string_view::npos ? std::string_view{} : head.substr(firstLineEnd + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        const auto colon = line.find(':');
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    std::size_t at = headEnd + 4;
    if (response.header("Transfer-Encoding")) {
        for (;;) {
            const auto sizeEnd = data.find("\r\n", at);
            if (sizeEnd == std::string_view::npos) return response;
            const auto size = std::stoul(std::string(data.substr(at, sizeEnd - at)), nullptr, 16);
            at = sizeEnd + 2;
            if (size == 0) {
                response.complete = data.substr(at, 2) == "\r\n";
                consumed = at + 2;
                return response;
            }
            if (data.size() < at + size + 2) return response;
            response.body.append(data.substr(at, size));
            at += size + 2;
        }
    }
    const auto length = std::stoul(response.header("Content-Length").value_or("0"));
    response.body = std::string(data.substr(at, length));
    response.complete = data.size() >= at + length;
    consumed = at + length;
    return response;
}

// Reads one response on a connection that stays open; incomplete when the
// peer closes or nothing arrives for kWaitMs first.
inline RawResponse readResponse(int fd) {
    std::string received;
    std::size_t consumed = 0;
    for (auto response = parseResponse(received, consumed);; response = parseResponse(received, consumed)) {
        if (response.complete) return response;
        pollfd waiting{fd, POLLIN, 0};
        char chunk[16384];
        if (::poll(&waiting, 1, kWaitMs) <= 0) return response;
        const auto count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0) return response;
        received.append(chunk, static_cast<std::size_t>(count));
    }
}

// Sends `request` as written on a new connection and reads one response
// (the request should say "Connection: close").
inline RawResponse exchange(std::uint16_t port, std::string_view request) {
    const int fd = connectTo(port);
    sendText(fd, request);
    const auto received = readUntilClosed(fd);
    ::close(fd);
    std::size_t consumed = 0;
    return parseResponse(received, consumed);
}

// --- libcurl ------------------------------------------------------------------

struct CurlResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::vector<std::string> headerLines;  // as received, without line ends

    bool hasHeaderLine(std::string_view line) const {
        for (const auto& received : headerLines) {
            if (received == line) return true;
        }
        return false;
    }
};

struct CurlRequest {
    std::string url;
    std::string method = "GET";
    std::optional<std::string> body{};
    std::vector<std::string> headers{};
    long timeoutMs = kWaitMs;
    bool decodeContent = false;  // ask curl to decode Content-Encoding (and send Accept-Encoding)
    std::optional<std::string> caFile{};  // the only CA trusted for https (verification stays on)
};

inline std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

inline std::size_t appendHeaderLine(char* data, std::size_t size, std::size_t count, void* target) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) static_cast<std::vector<std::string>*>(target)->push_back(line);
    return size * count;
}

// Owns the lists an easy handle points at while it runs.
struct CurlTransfer {
    CURL* easy = curl_easy_init();
    curl_slist* connectTo = nullptr;
    curl_slist* headers = nullptr;
    CurlResult result;
    std::string body;

    CurlTransfer(std::uint16_t port, const CurlRequest& request) {
        body = request.body.value_or("");
        // Every host and port goes to the local server, which routes by Host.
        connectTo = curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(port)).c_str());
        for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.body) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        }
        if (request.decodeContent) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (request.caFile) curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile->c_str());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendTo);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result.body);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &result.headerLines);
    }
    ~CurlTransfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(connectTo);
        curl_slist_free_all(headers);
    }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    void finish(CURLcode code) {
        result.code = code;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    }
};

inline CurlResult fetch(std::uint16_t port, const CurlRequest& request) {
    CurlTransfer transfer(port, request);
    transfer.finish(curl_easy_perform(transfer.easy));
    return transfer.result;
}

}  // namespace testclient
