/*
 * Sets up OpenSSL for the server side and moves the bytes of one connection through it, or
 * straight through the socket when no handshake was made. A loaded context holds the certificate
 * and key, and acceptTls makes a connection's TLS state from it. From then on the stream's
 * non-null ssl_ selects the encrypted path in reading, writing and the buffer test. A secure
 * connection therefore needs acceptTls to succeed before its first read or write.
 */
#include "backend/Tls.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>

namespace backend::tls {

namespace {
SSL_CTX* asCtx(void* p) { return static_cast<SSL_CTX*>(p); }
SSL* asSsl(void* p) { return static_cast<SSL*>(p); }

std::string lastOpenSslError() {
    // Takes the oldest queued error, then empties the queue, which OpenSSL keeps per thread, so a
    // later failure does not report a stale cause.
    const unsigned long code = ERR_get_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

// A peer that has closed makes SSL_write raise SIGPIPE on this thread; the
// connection threads keep it blocked so a failed write is only an error.
void blockSigpipeOnThisThread() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
}  // namespace

std::unique_ptr<Context> Context::load(const std::filesystem::path& certificateChain,
                                       const std::filesystem::path& privateKey, std::string& error) {
    std::unique_ptr<Context> context(new Context());
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Stored before the checks below, so that the destructor frees it on each early return.
    context->ctx_ = ctx;
    if (ctx == nullptr) {
        error = "TLS context: " + lastOpenSslError();
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Lets a blocking read go on by itself after a record that carries no application data.
    SSL_CTX_set_mode(ctx, SSL_MODE_AUTO_RETRY);
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateChain.c_str()) != 1) {
        error = "TLS certificate " + certificateChain.string() + ": " + lastOpenSslError();
        return nullptr;
    }
    if (SSL_CTX_use_PrivateKey_file(ctx, privateKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        error = "TLS key " + privateKey.string() + ": " + lastOpenSslError();
        return nullptr;
    }
    return context;
}

Context::~Context() {
    if (ctx_ != nullptr) SSL_CTX_free(asCtx(ctx_));
}

Stream::~Stream() {
    // The descriptor stays open: SSL_set_fd does not hand over its ownership.
    if (ssl_ != nullptr) SSL_free(asSsl(ssl_));
}

bool Stream::acceptTls(const Context& context) {
    blockSigpipeOnThisThread();
    SSL* ssl = SSL_new(asCtx(context.ctx_));
    if (ssl == nullptr) return false;
    // Kept before the handshake, so the destructor also frees it after a failed one.
    ssl_ = ssl;
    SSL_set_fd(ssl, fd_);
    if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        return false;
    }
    return true;
}

bool Stream::hasBuffered() const { return ssl_ != nullptr && SSL_pending(asSsl(ssl_)) > 0; }

long Stream::read(char* into, std::size_t size) {
    if (ssl_ == nullptr) {
        for (;;) {
            const auto count = ::recv(fd_, into, size, 0);
            if (count < 0 && errno == EINTR) continue;
            return count;
        }
    }
    std::size_t got = 0;
    if (SSL_read_ex(asSsl(ssl_), into, size, &got) == 1) return static_cast<long>(got);
    // SSL_get_error looks at the error queue, so the queue is cleared after it, not before. The 0
    // is the result of the failed read.
    const int reason = SSL_get_error(asSsl(ssl_), 0);
    ERR_clear_error();
    // Only the peer's orderly TLS close counts as the end; a connection that just breaks off is an
    // error.
    return reason == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

bool Stream::writeAll(std::string_view data) {
    while (!data.empty()) {
        if (ssl_ != nullptr) {
            std::size_t written = 0;
            if (SSL_write_ex(asSsl(ssl_), data.data(), data.size(), &written) != 1) {
                ERR_clear_error();
                return false;
            }
            data.remove_prefix(written);
            continue;
        }
        const auto sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace backend::tls
