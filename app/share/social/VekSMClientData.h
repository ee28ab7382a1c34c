#pragma once

// The stored form of one bound account: the OAuth 1.0 access token and its
// secret, or the OAuth 2.0 access token with no secret. Archivable under
// the coder keys "tokenKey" and "tokenSecret" (a stored format).

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

class VekSMClientData : public base::Object, public fnd::Coding {
public:
    static constexpr const char* kClassName = "VekSMClientData";

    static std::shared_ptr<VekSMClientData> create(std::optional<std::string> tokenKey,
                                                   std::optional<std::string> tokenSecret);
    // Registers the class with the archiver (once).
    static void registerArchivable();

    std::string className() const override { return kClassName; }
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);

    const std::optional<std::string>& tokenKey() const { return tokenKey_; }
    const std::optional<std::string>& tokenSecret() const { return tokenSecret_; }

private:
    VekSMClientData(std::optional<std::string> tokenKey, std::optional<std::string> tokenSecret)
        : tokenKey_(std::move(tokenKey)), tokenSecret_(std::move(tokenSecret)) {}

    std::optional<std::string> tokenKey_;
    std::optional<std::string> tokenSecret_;
};
