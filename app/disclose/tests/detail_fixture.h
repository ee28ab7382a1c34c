#pragma once

// The fixture of the tip-off detail, its comments screen and the photo
// viewer: the community's fixture with the detail's artwork, the share
// centre and the sign-in state reset, and helpers that open the screens,
// type and send a comment and read what the backend was sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/disclose/DiscloseScreens.h"
#include "app/disclose/comments/DiscloseCommentLayout.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/screens/Disclose_CommentsViewController.h"
#include "app/disclose/screens/Disclose_ListDetailViewController.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/share/QVShareCenter.h"
#include "disclose_fixture.h"
#include "platform/base/Json.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/table/TableView.h"

namespace disclose_test {

class DetailTest : public DiscloseTest {
protected:
    static constexpr const char* kShowPath = "/disclosure/main/show";
    static constexpr const char* kCommentsPath = "/disclosure/main/getcomment";
    static constexpr const char* kSendPath = "/disclosure/main/comment";
    static constexpr const char* kCountPath = "/disclosure/main/getcommentnum";

    void resetState() override {
        DiscloseTest::resetState();
        QVShareCenter::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
    }

    // The detail as the list or the shell opens it (through the screen
    // table), in a navigation stack, with every reply and photo arrived.
    std::shared_ptr<Disclose_ListDetailViewController> openDetail(
        const std::string& id, const std::shared_ptr<Disclose_listCellModel>& listRecord = nullptr) {
        registerDiscloseScreens();
        ScreenTable::Properties properties;
        if (!id.empty()) properties.set("discloseId", id);
        if (listRecord) properties.set("detailCellModel", base::Value(listRecord));
        auto screen = std::dynamic_pointer_cast<Disclose_ListDetailViewController>(
            ScreenTable::makeScreen("Disclose_ListDetailViewController", properties));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        settle();
        return screen;
    }

    // The comments screen of a tip-off, pushed over a plain root.
    std::shared_ptr<Disclose_CommentsViewController> openComments(const std::string& id, const std::string& title) {
        auto record = Disclose_listCellModel::withReply(
            base::Value(base::Dictionary{{"disclose_id", id}, {"uid", "601"}, {"uname", "市民"}, {"title", title}}));
        auto screen = Disclose_CommentsViewController::create();
        screen->setDetailCellModel(record);
        showInNavigation(screen);
        settle();
        return screen;
    }

    // A list record as the list hands it over.
    static std::shared_ptr<Disclose_listCellModel> listRecord(const std::string& json) {
        auto parsed = base::json::parse(json);
        return parsed ? Disclose_listCellModel::withReply(*parsed) : nullptr;
    }

    // Types the text into the open panel and taps send.
    void typeAndSend(DiscloseCommentingScreen& screen, const std::string& text) {
        const auto& panel = screen.input_textView();
        ASSERT_TRUE(panel);
        panel->contentView()->setText(text);
        panel->sendBtnClicked(*panel->sendBtn());
        settle();
    }

    // The JSON bodies of the comment posts, as name → value.
    std::vector<base::Dictionary> sentComments() const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : requestsFor(kSendPath)) {
            auto body = base::json::parse(request.body);
            bodies.push_back(body && body->asDictionary() ? *body->asDictionary() : base::Dictionary());
        }
        return bodies;
    }

    // Lets a presentation or dismissal run its animation to the end.
    void settleTransitions() {
        settle();
        loop.advance(1);
        settle();
    }

    // Dismisses what the stack presents, to the end of the animation.
    void dismissPresented() {
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settleTransitions();
    }

    // The alert shown over the key window, if any.
    std::shared_ptr<QVAlertView> shownAlert() const {
        for (const auto& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<QVAlertView>(view)) return alert;
        }
        return nullptr;
    }

    // The placeholder presented over the screen, naming the class asked for.
    static std::shared_ptr<NotBuiltYetViewController> presentedPlaceholder(ui::ViewController& screen) {
        auto presented = screen.presentedViewController();
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
            presented = navigation->topViewController();
        }
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(presented);
    }

    // The text of every key's name, in order.
    static std::vector<std::string> keys(const base::Dictionary& dictionary) {
        std::vector<std::string> found;
        for (const auto& [key, value] : dictionary) found.push_back(key);
        return found;
    }
};

}  // namespace disclose_test
