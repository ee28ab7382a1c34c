#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// TLS for the server's secure listener: a server context loaded from PEM
// files, and one connection's byte stream, plain or encrypted. OpenSSL stays
// inside Tls.cpp.
namespace backend::tls {

class Context {
public:
    // The certificate chain (leaf first) and its private key; nothing, with
    // `error` filled, when they cannot be loaded or do not belong together.
    static std::unique_ptr<Context> load(const std::filesystem::path& certificateChain,
                                         const std::filesystem::path& privateKey, std::string& error);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

private:
    friend class Stream;
    Context() = default;
    void* ctx_ = nullptr;  // SSL_CTX
};

// One accepted connection's bytes. Blocking socket; SIGPIPE never fires (the
// plain path sends with MSG_NOSIGNAL, the TLS path runs with it blocked).
class Stream {
public:
    explicit Stream(int fd) : fd_(fd) {}
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The server side of the TLS handshake; false when the client gives up
    // or does not trust the certificate.
    bool acceptTls(const Context& context);
    int fd() const { return fd_; }
    // Bytes decrypted and waiting: poll() on the socket would not see them.
    bool hasBuffered() const;
    // Up to `size` bytes; 0 at the end, -1 on error.
    long read(char* into, std::size_t size);
    bool writeAll(std::string_view data);

private:
    int fd_;
    void* ssl_ = nullptr;  // SSL, when secure
};

}  // namespace backend::tls
