#pragma once

// The application's settings kept in the user defaults, each under a key
// equal to its property name: every getter reads the store afresh and every
// setter writes through at once, so the object itself holds nothing. The
// device UUID is also kept in a keychain item (account and service: the
// bundle identifier) and restored from it when the defaults lose it.
// Since the objects hold nothing, any instance reads and writes the same
// values as the shared one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

class QVDataSingleton : public base::Object {
public:
    QVDataSingleton() = default;

    static constexpr std::string_view kDefaultBusTicketFromSaveTime = "2014-01-01";
    static constexpr std::string_view kDefaultLifeURL = "http://pay.quvimarsk.test:8092/route/bind/4/?city_id=1";
    static constexpr std::string_view kDefaultQvPayDomain = "pay.quvimarsk.test:8091";

    static QVDataSingleton& getInstance();

    std::optional<base::Value> getValueWithKey(std::string_view key) const;
    // Stores (nothing removes) and synchronises at once.
    void setValue(std::optional<base::Value> value, std::string_view key);

    std::optional<std::string> localAppVersion() const { return text("localAppVersion"); }
    void setLocalAppVersion(std::optional<std::string> v) { setText(std::move(v), "localAppVersion"); }
    std::optional<std::string> appVersion() const { return text("appVersion"); }
    void setAppVersion(std::optional<std::string> v) { setText(std::move(v), "appVersion"); }
    std::optional<std::string> appURL() const { return text("appURL"); }
    void setAppURL(std::optional<std::string> v) { setText(std::move(v), "appURL"); }
    std::optional<std::string> newsURI() const { return text("newsURI"); }
    void setNewsURI(std::optional<std::string> v) { setText(std::move(v), "newsURI"); }
    std::optional<std::string> subjectURI() const { return text("subjectURI"); }
    void setSubjectURI(std::optional<std::string> v) { setText(std::move(v), "subjectURI"); }
    bool customize_skin() const;
    void setCustomize_skin(bool v) { setValue(base::Value(v), "customize_skin"); }
    std::string gameCenterToken() const { return text("gameCenterToken").value_or(""); }
    void setGameCenterToken(std::optional<std::string> v) { setText(std::move(v), "gameCenterToken"); }
    std::string busTicketFromSaveTime() const;
    void setBusTicketFromSaveTime(std::optional<std::string> v) { setText(std::move(v), "busTicketFromSaveTime"); }
    std::optional<std::string> busTicketFrom() const { return text("busTicketFrom"); }
    void setBusTicketFrom(std::optional<std::string> v) { setText(std::move(v), "busTicketFrom"); }
    std::string bdChannelID() const { return text("bdChannelID").value_or(""); }
    void setBdChannelID(std::optional<std::string> v) { setText(std::move(v), "bdChannelID"); }
    std::string bdUser_ID() const { return text("bdUser_ID").value_or(""); }
    void setBdUser_ID(std::optional<std::string> v) { setText(std::move(v), "bdUser_ID"); }
    std::string lifeURL() const;
    void setLifeURL(std::optional<std::string> v) { setText(std::move(v), "lifeURL"); }
    std::string qvPay_Domain() const;
    void setQvPay_Domain(std::optional<std::string> v) { setText(std::move(v), "qvPay_Domain"); }

    // The device's UUID (Utility::deviceUUID): the defaults' copy, else the
    // keychain item's, else a new one kept in the keychain; the result is
    // written back to the defaults. Nothing when the keychain fails.
    std::optional<std::string> UUID();
    void setUUID(std::optional<std::string> v) { setText(std::move(v), "UUID"); }
    // A new UUID text: 36 characters, upper-case hex with hyphens.
    static std::string createUUID();

private:
    std::optional<std::string> text(std::string_view key) const;
    void setText(std::optional<std::string> value, std::string_view key);
};

// The last positions the smart-traffic screens used, kept in the user
// defaults like QVDataSingleton.
class PublicLocationInformation : public base::Object {
public:
    PublicLocationInformation() = default;

    static PublicLocationInformation& getInstance();

    std::optional<base::Value> getValueWithKey(std::string_view key) const;
    void setValue(std::optional<base::Value> value, std::string_view key);

    std::optional<std::string> currentAddress() const { return text("currentAddress"); }
    void setCurrentAddress(std::optional<std::string> v) { setText(std::move(v), "currentAddress"); }
    std::optional<std::string> currentLat() const { return text("currentLat"); }
    void setCurrentLat(std::optional<std::string> v) { setText(std::move(v), "currentLat"); }
    std::optional<std::string> currentLng() const { return text("currentLng"); }
    void setCurrentLng(std::optional<std::string> v) { setText(std::move(v), "currentLng"); }
    std::optional<std::string> requestLat() const { return text("requestLat"); }
    void setRequestLat(std::optional<std::string> v) { setText(std::move(v), "requestLat"); }
    std::optional<std::string> requestLng() const { return text("requestLng"); }
    void setRequestLng(std::optional<std::string> v) { setText(std::move(v), "requestLng"); }

private:
    std::optional<std::string> text(std::string_view key) const;
    void setText(std::optional<std::string> value, std::string_view key);
};
