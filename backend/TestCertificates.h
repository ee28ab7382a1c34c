#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// PEM files of a throwaway certificate authority and a server certificate it
// signed, for the secure listener in tests and `make run`.
struct TestCertificateFiles {
    std::filesystem::path authorityCertificate;  // ca.pem: what a client adds to its trusted CAs
    std::filesystem::path serverCertificate;     // server.pem: the server's chain, leaf first
    std::filesystem::path serverKey;             // server-key.pem, mode 0600
};

// Makes a new CA and a server certificate for `hostNames` (DNS names,
// "*.example.test" wildcards, or IPv4 literals, which become IP entries) in
// `folder` (created if needed). Both are valid from a day ago for 30 days, so
// nothing committed can expire: tests make fresh ones each run. Nothing, with
// `error` set, when a step fails.
std::optional<TestCertificateFiles> generateTestCertificates(const std::filesystem::path& folder,
                                                             const std::vector<std::string>& hostNames,
                                                             std::string* error = nullptr);

}  // namespace backend
