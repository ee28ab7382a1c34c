#pragma once

// The social network clients besides Sina Weibo (SinaWeiBoClient.h), one
// small class per network, and the factory the account registry makes
// clients with by class name. Each adds its network's parameters and the
// settings keys of its addresses to its base; an operation a network does
// not offer does nothing (the OAuth 1.0 base still reports its "no
// authorized yet" failure without tokens). Texts must be non-empty.
//
// Settings ("<class name>.plist"), beside the bases': "PostMessageURL",
// "PostMessageWithImageURL" (Tencent), "GetUserInfoURL" (Tencent, Kaixin,
// Douban), "Scope" (Renren, Facebook), "BaseServerURL",
// "PostMessageMethod" and "GetUserInfoMethod" (Renren). Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "app/share/social/VekSMClient.h"
#include "app/share/social/VekSMClient2.h"

// Tencent Weibo (OAuth 1.0): "content" and "Format" = "json"; a picture as "pic".
class QQWeiBoClient : public VekSMClient {
public:
    static std::shared_ptr<QQWeiBoClient> create();
    std::string className() const override { return "QQWeiBoClient"; }
    bool publishMessageWithContent(const std::string& content) override;
    void publishMessageWithContent(const std::string& content, const std::string& imagePath) override;
    void publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) override;
    void getUserInformation() override;

protected:
    QQWeiBoClient() = default;

private:
    void publishWithPicture(const std::string& content, VekUploadFile picture);
};

// Kaixin (OAuth 1.0): "content"; a post with a picture goes to the text
// post's address.
class KaiXinClient : public VekSMClient {
public:
    static std::shared_ptr<KaiXinClient> create();
    std::string className() const override { return "KaiXinClient"; }
    bool publishMessageWithContent(const std::string& content) override;
    void publishMessageWithContent(const std::string& content, const std::string& imagePath) override;
    void publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) override;
    void getUserInformation() override;

protected:
    KaiXinClient() = default;

private:
    void publishWithPicture(const std::string& content, VekUploadFile picture);
};

// Douban (OAuth 1.0, header mode): a post is an Atom entry.
class DouBanWeiBoClient : public VekSMClient {
public:
    static constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";
    static constexpr const char* kDoubanNamespace = "http://www.douban.com/xmlns/";

    static std::shared_ptr<DouBanWeiBoClient> create();
    std::string className() const override { return "DouBanWeiBoClient"; }
    bool publishMessageWithContent(const std::string& content) override;
    void getUserInformation() override;

    // The entry of a post; the text is XML-escaped, so markup in it stays text.
    static std::string atomEntry(std::string_view content);

protected:
    DouBanWeiBoClient() = default;
};

// The clients that post "status" alone: Sohu Weibo, NetEase Weibo, Twitter.
class VekSMStatusClient : public VekSMClient {
public:
    bool publishMessageWithContent(const std::string& content) override;
};

class SouHuWeiBoClient : public VekSMStatusClient {
public:
    static std::shared_ptr<SouHuWeiBoClient> create();
    std::string className() const override { return "SouHuWeiBoClient"; }

protected:
    SouHuWeiBoClient() = default;
};

class WYWeiBoClient : public VekSMStatusClient {
public:
    static std::shared_ptr<WYWeiBoClient> create();
    std::string className() const override { return "WYWeiBoClient"; }

protected:
    WYWeiBoClient() = default;
};

// Twitter shows its verifier in the page, as a number of seven digits.
class TwitterClient : public VekSMStatusClient {
public:
    static constexpr int kPinLength = 7;
    static std::shared_ptr<TwitterClient> create();
    std::string className() const override { return "TwitterClient"; }
    void prepareForSecondeStepGetPin() override;

protected:
    TwitterClient() = default;
};

// Renren (OAuth 2.0): calls of its REST server, signed by "sig".
class RenRenClient : public VekSMClient2 {
public:
    static std::shared_ptr<RenRenClient> create();
    std::string className() const override { return "RenRenClient"; }
    void beginAuthorize() override;
    bool publishMessageWithContent(const std::string& content) override;
    // The picture goes up as the file part "image"; the device's path of
    // the file is not sent.
    void publishMessageWithContent(const std::string& content, const std::string& imagePath) override;
    void getUserInformation() override;

    // The pairs whose values are texts, sorted by name without case, as
    // name "=" value with nothing between them.
    static std::string normalizedRequestParameters(const base::Dictionary& parameters);
    // Lower-case hex MD5 of the normalized parameters and the secret.
    static std::string signature(const base::Dictionary& parameters, std::string_view secret);

protected:
    RenRenClient() = default;

private:
    base::Dictionary postParameters(const std::string& content) const;
    // Adds "sig" over the raw values; the pairs then travel encoded.
    std::string signedQuery(base::Dictionary parameters) const;
};

// Facebook (OAuth 2.0): "message" and the token.
class FacebookClient : public VekSMClient2 {
public:
    static std::shared_ptr<FacebookClient> create();
    std::string className() const override { return "FacebookClient"; }
    void beginAuthorize() override;
    bool publishMessageWithContent(const std::string& content) override;

protected:
    FacebookClient() = default;
};

// A new client of the named class with its settings loaded; nullptr for a
// name that is none of the nine.
std::shared_ptr<VekSMClientCore> makeSocialClient(std::string_view className);
