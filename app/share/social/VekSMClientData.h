#pragma once

// The stored form of one bound account: the OAuth 1.0 access token and its
// secret, or the OAuth 2.0 access token with no secret. Archivable under
// the coder keys "tokenKey" and "tokenSecret" (a stored format).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

class VekSMClientData : public base::Object, public fnd::Coding {
public:
    static constexpr const char* kClassName = "VekSMClientData";

    static std::shared_ptr<VekSMClientData> create(std::optional<std::string> key,
                                                   std::optional<std::string> secret);
    // Registers the class with the archiver (once).
    static void registerArchivable();

    std::string className() const override { return kClassName; }
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    // A new record with both texts (`copy` makes it the same way).
    std::shared_ptr<VekSMClientData> copyWithZone() const { return create(tokenKey, tokenSecret); }
    std::shared_ptr<VekSMClientData> copy() const { return copyWithZone(); }

    std::optional<std::string> tokenKey;
    std::optional<std::string> tokenSecret;

private:
    VekSMClientData(std::optional<std::string> key, std::optional<std::string> secret)
        : tokenKey(std::move(key)), tokenSecret(std::move(secret)) {}
};
