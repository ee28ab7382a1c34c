// Reply verification: the strict and lenient tests of a reply and the server
// message in the house alert.

#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/tests/frame_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/Error.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace frame_test {
namespace {

using Show = QVHTTPResponseProgress::Show;

struct VerifyCase {
    const char* reply;  // JSON; "" for nothing
    bool strict;
    // Two results must be kept apart: nullopt means no alert at all, while an empty string means
    // an alert with an empty message.
    std::optional<std::string> strictAlert;  // the message shown with Show::Yes
    bool lenient;
    std::optional<std::string> lenientAlert;
};

class VerifyTest : public FrameTest {
protected:
    static base::Value parse(const char* json) {
        // An empty text is not valid JSON, so the case of no reply is made by hand as an empty
        // value.
        if (*json == '\0') return base::Value();
        auto value = base::json::parse(json);
        EXPECT_TRUE(value) << json;
        // After a failed parse the case goes on with an empty value, so one bad row does not stop
        // the rest.
        return value ? std::move(*value) : base::Value();
    }
    // The message of the house alert on screen, if one is shown; it is
    // removed by tapping its only button.
    std::optional<std::string> takeAlert() {
        auto alert = ui::query::find<QVAlertView>(window);
        if (!alert) return std::nullopt;
        EXPECT_EQ(alert->titleLabel()->text(), "提示");
        EXPECT_EQ(alert->buttons().size(), 1u);
        // at() throws when the list is empty, so an alert without buttons fails the test instead
        // of reading past the end.
        EXPECT_EQ(alert->buttons().at(0)->currentTitle(), "确定");
        EXPECT_EQ(alert->buttons().at(0)->tag(), 0);
        // Copied before the tap, because the tap takes the alert away.
        std::string message = alert->messageLabel()->text();
        EXPECT_TRUE(ui::TouchDriver::tap(*alert->buttons().at(0)));
        // Also fails if a second alert was waiting behind the first.
        EXPECT_FALSE(ui::query::find<QVAlertView>(window));
        return message;
    }
};

TEST_F(VerifyTest, StrictAndLenientAnswersWithTheAlertsTheyShow) {
    // The lenient test looks at the code alone, and a missing code passes; it shows a message only
    // when the code fails and the message is not empty. The strict test also needs a message that
    // is present and empty, so code 0 with "获取成功" fails it and shows that text. errorMessage wins
    // over errorMsg even when empty. A null code fails, unlike a missing one, while a null message
    // counts as missing. Text codes are read as numbers: " 0" and "0.0" pass, "abc" fails.
    const std::vector<VerifyCase> cases = {
        {R"({"errorCode":0,"errorMsg":""})", true, std::nullopt, true, std::nullopt},
        {R"({"errorCode":0,"errorMsg":"获取成功"})", false, "获取成功", true, std::nullopt},
        {R"({"errorCode":0,"errorMessage":"","errorMsg":"旧消息"})", true, std::nullopt, true, std::nullopt},
        {R"({"errorCode":0,"errorMessage":"新消息","errorMsg":""})", false, "新消息", true, std::nullopt},
        {R"({"errorCode":0})", false, std::nullopt, true, std::nullopt},
        {R"({"errorCode":3})", false, "", false, std::nullopt},
        {R"({"errorCode":2,"errorMsg":""})", false, "", false, std::nullopt},
        {R"({"errorCode":2,"errorMsg":"参数错误"})", false, "参数错误", false, "参数错误"},
        {R"({"errorMsg":""})", true, std::nullopt, true, std::nullopt},
        {R"({"data":{"list":[]}})", false, std::nullopt, true, std::nullopt},
        {R"([{"errorCode":0,"errorMsg":""}])", false, std::nullopt, false, std::nullopt},
        {"", false, std::nullopt, false, std::nullopt},
        // Codes and messages of other kinds.
        {R"({"errorCode":"0","errorMsg":""})", true, std::nullopt, true, std::nullopt},
        {R"({"errorCode":"7","errorMsg":"过期"})", false, "过期", false, "过期"},
        {R"({"errorCode":" 0","errorMsg":""})", true, std::nullopt, true, std::nullopt},
        {R"({"errorCode":"0.0","errorMsg":""})", true, std::nullopt, true, std::nullopt},
        {R"({"errorCode":"abc","errorMsg":""})", false, "", false, std::nullopt},
        {R"({"errorCode":null,"errorMsg":"服务异常"})", false, "服务异常", false, "服务异常"},
        {R"({"errorCode":0,"errorMsg":null})", false, std::nullopt, true, std::nullopt},
        {R"({"errorCode":5,"errorMsg":404})", false, "404", false, "404"},
        // A code past 32 bits is still a failure, not its low 32 bits (0).
        {R"({"errorCode":4294967296,"errorMsg":""})", false, "", false, std::nullopt},
    };
    for (const VerifyCase& c : cases) {
        SCOPED_TRACE(c.reply);
        const base::Value reply = parse(c.reply);
        // Asked first without Show, so an alert raised by mistake is not confused with one that
        // was requested.
        EXPECT_EQ(QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply), c.strict);
        EXPECT_EQ(QVHTTPResponseProgress::newVerifyResponseObjectWithErrorMessage(reply), c.lenient);
        EXPECT_EQ(takeAlert(), std::nullopt) << "without show nothing is shown";

        EXPECT_EQ(QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply, Show::Yes), c.strict);
        // Also clears the screen, so the lenient check after it sees only its own alert.
        EXPECT_EQ(takeAlert(), c.strictAlert);
        EXPECT_EQ(QVHTTPResponseProgress::newVerifyResponseObjectWithErrorMessage(reply, Show::Yes), c.lenient);
        EXPECT_EQ(takeAlert(), c.lenientAlert);
    }
    // A request that failed with an error, as opposed to a bad reply, raises no house alert.
    QVHTTPResponseProgress::httpRequestError(fnd::Error("NSURLErrorDomain", -1009));
    EXPECT_EQ(takeAlert(), std::nullopt);
}

}  // namespace
}  // namespace frame_test
