// The adverts the backend serves promise what the screens their links open
// offer: the words an advert names show on the screen its tap opens.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens/ScreenMakers.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/tests/shell_fixture.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace {

class AdvertPromises : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        registerScreenMakers();
        openPresenter();
    }

    // The advert of that id in the home adverts' reply the backend serves.
    static base::Dictionary advert(const std::string& id) {
        std::ifstream file(backend::defaultDataDir() / "host.new/POST/systemapi_v38/ad/info.json");
        std::stringstream text;
        text << file.rdbuf();
        const auto reply = base::json::parse(text.str());
        const base::Dictionary* lists = reply ? reply->findDictionary("data") : nullptr;
        lists = lists ? lists->findDictionary("dataList") : nullptr;
        if (!lists) return {};
        for (const auto& key : lists->keys()) {
            for (const auto& entry : *lists->findArray(key)) {
                const base::Dictionary* record = entry.asDictionary();
                if (record && record->findString("id") && *record->findString("id") == id) return *record;
            }
        }
        return {};
    }

    // Every text the screen shown over the presenter holds.
    std::string shownTexts() const {
        std::string all;
        auto shown = navigation->presentedViewController();
        if (!shown) return all;
        for (const auto& text : ui::query::visibleTexts(shown->view())) all += text + "|";
        return all;
    }
};

TEST_F(AdvertPromises, the_words_of_each_service_advert_show_on_the_screen_it_opens) {
    const struct {
        const char* id;
        std::vector<std::string> named;  // in the advert's text
        std::vector<std::string> shown;  // on the screen it opens
    } cases[] = {
        // The ticket hub: flight and train tickets.
        {"24", {"飞机票", "火车票"}, {"飞机票", "火车票"}},
        // The public utilities: the joint payment's standards, methods and addresses.
        {"27", {"联合缴费", "标准", "方法", "地址"}, {"联合缴费标准", "联合缴费方法", "联合缴费地址"}},
        {"26", {"地铁"}, {"地铁"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const base::Dictionary record = advert(c.id);
        const std::string title = record.findString("title") ? *record.findString("title") : "";
        for (const auto& word : c.named) {
            EXPECT_NE(title.find(word), std::string::npos) << "the advert \"" << title << "\" does not say " << word;
        }
        HomePushModel::pushAdControllerWithDic(record, presenter);
        finishTransitions();
        const std::string shown = shownTexts();
        for (const auto& word : c.shown) {
            EXPECT_NE(shown.find(word), std::string::npos)
                << "\"" << title << "\" opens a screen without " << word << ": " << shown;
        }
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }
}

}  // namespace
