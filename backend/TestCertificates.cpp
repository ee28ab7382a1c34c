/*
 * Makes a fresh certificate authority and a server certificate signed by it, and writes them with
 * the server's key as PEM files. Each certificate goes through the same order: newCertificate()
 * fills in the fields, addExtension() adds to them, and X509_sign() comes last because the
 * signature covers all of it. The authority has to be finished first, as the server certificate
 * takes its issuer name and key identifier from it. The authority's own key is never written, so
 * nothing more can be signed with it after the call.
 */
#include "backend/TestCertificates.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace backend {

namespace {

// In seconds. Starting a day back lets a client whose clock runs somewhat behind accept the
// certificate.
constexpr long kValidBeforeNow = 24 * 60 * 60;
constexpr long kValidAfterNow = 30L * 24 * 60 * 60;

// Lets unique_ptr free OpenSSL objects through their own functions, so the early returns below
// release what was made so far.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

bool isIPv4(const std::string& name) {
    in_addr address{};
    return inet_pton(AF_INET, name.c_str(), &address) == 1;
}

// Builds an extension from OpenSSL's configuration text, such as "critical,CA:TRUE", and appends
// it. The certificate must already have its public key, since the subject key identifier "hash" is
// computed from it.
bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "keyid:always" reads the issuer's key identifier through this context, so the issuer needs
    // that extension before the server certificate asks for it.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (extension == nullptr) return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stored a copy, so this one is freed whether or not adding worked.
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself
// when `issuer` is null). Extensions are added by the caller before signing.
Cert newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    Cert cert(X509_new());
    if (!cert) return nullptr;
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7f;  // a positive serial number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kValidBeforeNow);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidAfterNow);
    X509_set_pubkey(cert.get(), key);
    // Points into the certificate, which keeps ownership; entries added here change its subject
    // directly.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("QuviMarsk test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // Comes after the subject is complete, because a self-signed certificate copies that very name
    // as its issuer. For the server certificate it must equal the authority's subject, by which
    // clients find the signer.
    X509_set_issuer_name(cert.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
    return cert;
}

bool writePem(const std::filesystem::path& path, const std::function<int(FILE*)>& write, mode_t mode) {
    // Created with its mode, so a key is never readable by others, not even briefly.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // The umask can narrow the mode given to open(), and a file that already exists keeps its old
    // one, so fchmod() then sets it exactly.
    if (fd < 0) return false;
    ::fchmod(fd, mode);
    FILE* file = ::fdopen(fd, "wb");
    // fdopen() takes over the descriptor only when it succeeds; otherwise it still has to be
    // closed here.
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    const bool written = write(file) == 1;
    // fclose() stands first so that the file is closed even after a failed write. It also reports
    // errors that show only when the buffer is flushed.
    return std::fclose(file) == 0 && written;
}

// Adds the oldest queued OpenSSL error to `what`, if there is one, then empties the queue so that
// a later failure does not report it. Callers drop the false with a comma and return nullopt.
bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) {
        char text[256] = "";
        if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof text);
        *error = what + (text[0] != '\0' ? std::string(": ") + text : std::string());
    }
    ERR_clear_error();
    return false;
}

}  // namespace

std::optional<TestCertificateFiles> generateTestCertificates(const std::filesystem::path& folder,
                                                             const std::vector<std::string>& hostNames,
                                                             std::string* error) {
    std::error_code io;
    // A failure here shows up later, when writePem() cannot open its file.
    std::filesystem::create_directories(folder, io);
    // The first host name becomes the common name below, so the list must not be empty.
    if (hostNames.empty()) return fail(error, "no host names for the server certificate"), std::nullopt;

    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return fail(error, "key generation"), std::nullopt;

    Cert ca = newCertificate(caKey.get(), "QuviMarsk test CA", nullptr);
    // The checks stop at the first failure. X509_sign() returns the signature's size, so 0 means
    // it failed.
    if (!ca || !addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0) {
        return fail(error, "CA certificate"), std::nullopt;
    }

    std::string alternativeNames;
    for (const auto& host : hostNames) {
        if (!alternativeNames.empty()) alternativeNames += ",";
        alternativeNames += (isIPv4(host) ? "IP:" : "DNS:") + host;
    }
    Cert server = newCertificate(serverKey.get(), hostNames.front(), ca.get());
    if (!server || !addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(server.get(), ca.get(), NID_subject_alt_name, alternativeNames) ||
        !addExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
        X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0) {
        return fail(error, "server certificate"), std::nullopt;
    }

    // The files are written in turn up to the first failure, and those already written stay. The
    // key is stored without a passphrase.
    TestCertificateFiles files{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
    const bool written =
        writePem(files.authorityCertificate, [&](FILE* f) { return PEM_write_X509(f, ca.get()); }, 0644) &&
        writePem(files.serverCertificate, [&](FILE* f) { return PEM_write_X509(f, server.get()); }, 0644) &&
        writePem(files.serverKey,
                 [&](FILE* f) { return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr); },
                 0600);
    if (!written) return fail(error, "writing the PEM files in " + folder.string()), std::nullopt;
    return files;
}

}  // namespace backend
