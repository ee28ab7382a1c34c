/*
 * Decides whether a reply counts as a success and, if asked, shows its message in an alert. Both
 * checks read the code and the message through the same helpers and reject a value that is not a
 * dictionary without an alert. The first also demands a message that is present and empty; the
 * second accepts code 0 alone.
 */
#include "app/kit/frame/QVHTTPResponseProgress.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/kit/frame/QVAlertView.h"
#include "platform/base/Text.h"

namespace {

// The code of the reply: 0 when missing; nothing when it cannot be read.
std::optional<std::int64_t> replyCode(const base::Dictionary& reply) {
    const base::Value* code = reply.find("errorCode");
    if (code == nullptr) return 0;
    if (code->isInt()) return code->asInt();
    if (code->isDouble()) return static_cast<std::int64_t>(code->intValue());
    if (const std::string* text = code->asString()) {
        // A numeric text reads as the number it holds ("0", " 0", "0.0").
        if (auto whole = base::text::scanWholeInteger(*text)) return whole;
        if (auto number = base::text::scanWholeDouble(*text)) return base::Value(*number).intValue();
    }
    return std::nullopt;
}

// "errorMessage" when present, else "errorMsg"; nothing when neither holds a
// text or a number.
std::optional<std::string> replyMessage(const base::Dictionary& reply) {
    // The second key is tried only when the first is absent: an "errorMessage" holding a list
    // gives nothing, even beside a readable "errorMsg".
    const base::Value* message = reply.find("errorMessage");
    if (message == nullptr) message = reply.find("errorMsg");
    if (message == nullptr || !(message->isString() || message->isNumber())) return std::nullopt;
    return message->stringValue();
}

void showMessage(const std::string& message) {
    QVAlertView::showWithTitle("提示", message, nullptr, std::nullopt, "确定");
}

}  // namespace

bool QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(const base::Value& responseObject, Show show) {
    const base::Dictionary* reply = responseObject.asDictionary();
    if (reply == nullptr) return false;
    const std::optional<std::int64_t> code = replyCode(*reply);
    const std::optional<std::string> message = replyMessage(*reply);
    // An unreadable code is an empty optional, which does not equal 0, so it fails. With code 0,
    // an empty message succeeds, a missing one fails silently and "x" fails with an alert; code 5
    // without a message shows an alert with empty text.
    if (code == 0) {
        if (!message) return false;
        if (message->empty()) return true;
    }
    if (show == Show::Yes) showMessage(message.value_or(""));
    return false;
}

bool QVHTTPResponseProgress::newVerifyResponseObjectWithErrorMessage(const base::Value& responseObject, Show show) {
    const base::Dictionary* reply = responseObject.asDictionary();
    if (reply == nullptr) return false;
    // The code is settled before the message is read, so code 0 with a text still succeeds here.
    if (replyCode(*reply) == 0) return true;
    const std::optional<std::string> message = replyMessage(*reply);
    if (show == Show::Yes && message && !message->empty()) showMessage(*message);
    return false;
}

void QVHTTPResponseProgress::httpRequestError(const fnd::Error&) {}
