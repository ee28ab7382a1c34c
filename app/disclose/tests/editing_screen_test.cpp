// Editing an own tip-off: kept photos and their thumbnails, the category
// found by the record's, the update as sent, and its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/disclose/posting/User_editorDiscloseViewController.h"
#include "app/util/Utility.h"
#include "form_fixture.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"

using namespace disclose_test;

namespace {

// The ids sit at positions 0, 1 and 2, which is how the tests reach them through categoryButton.
// Each category has a different set of tags, so the tag titles alone tell which category is
// chosen. The id "99" used further down is left out of this list on purpose.
constexpr const char* kEditCategories =
    R"([{"id":"11","name":"交通","tag":["拥堵","违停"]},{"id":"12","name":"城市管理","tag":["占道经营"]},)"
    R"({"id":"13","name":"民生","tag":["供水","供电","燃气"]}])";
constexpr const char* kPhoto1 = "http://api.quvimarsk.test/disclosure/photo/1.png";
constexpr const char* kPhoto2 = "http://api.quvimarsk.test/disclosure/photo/2.png";

class EditingTest : public FormTest {
protected:
    // The category route has to be in place before openEditor, because the form is pushed and
    // settled inside openForm and the tests read its categories straight afterwards.
    void SetUp() override {
        FormTest::SetUp();
        server.route("host.new", "POST", kCategoryPath, envelopeReply(kEditCategories));
    }

    // The JSON is put together as plain text, so cateid must hold nothing that needs escaping. The
    // uid "7" is the user FormTest signs in, which makes the record the user's own, and imgnum
    // agrees with the two addresses given.
    static std::shared_ptr<Disclose_listCellModel> ownRecord(const std::string& cateid) {
        return listRecord(R"({"disclose_id":"301","uid":"7","content":"原来的内容","cateid":")" + cateid +
                          R"(","imgnum":"2","img1":")" + kPhoto1 + R"(","img2":")" + kPhoto2 + R"(","status":"0"})");
    }

    // The record is handed over before openForm shows the screen, so the view finds it when it
    // loads. The default "13" is the third category, at position 2.
    std::shared_ptr<User_editorDiscloseViewController> openEditor(const std::string& cateid = "13") {
        auto screen = User_editorDiscloseViewController::create();
        screen->setDetailCellModel(ownRecord(cateid));
        return openForm(screen);
    }

    // Calls the send action directly instead of tapping a button, then waits out the transition,
    // so callers can look at the request, the top screen and the alerts right after it.
    void send(User_editorDiscloseViewController& screen) {
        screen.sureSendDislcosePressed();
        settleTransitions();
    }

    // Subviews of the scroller that are not buttons are passed over. A button without a title
    // gives an empty string instead of being dropped, so the result still has one entry per
    // button.
    std::vector<std::string> tagTitles(const DiscloseFormViewController& screen) const {
        std::vector<std::string> titles;
        for (const auto& view : screen.markScroller()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                titles.push_back(button->titleForState(ui::ControlState::Normal).value_or(""));
            }
        }
        return titles;
    }
};

TEST_F(EditingTest, TheRecordOpensWithItsTextCategoryAndKeptPhotosWhichGoBackUnchanged) {
    auto screen = openEditor();
    EXPECT_EQ(screen->textView()->text(), "原来的内容");
    EXPECT_TRUE(screen->textView()->isFirstResponder());
    // The third category is the record's: coloured, its tags shown.
    EXPECT_EQ(screen->selectButton(), screen->categoryButton(2));
    EXPECT_EQ(screen->categoryButton(2)->titleColorForState(ui::ControlState::Normal), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(tagTitles(*screen), (std::vector<std::string>{"供水", "供电", "燃气"}));
    // Kept photos in slots 0 and 1 show the server's thumbnails.
    ASSERT_EQ(screen->imageArray().size(), 2u);
    // Slot n starts at 32 + 72 × n points, so slot 1 is expected at 104.
    EXPECT_EQ(screen->imageArray()[1]->frame().origin.x, 32 + 72);
    // The HUD is made after them and covers them while it shows.
    const auto& layers = screen->view()->subviews();
    const auto at = [&](const std::shared_ptr<ui::View>& v) { return std::find(layers.begin(), layers.end(), v); };
    EXPECT_GT(at(screen->publicProgress()), at(screen->imageArray()[1]));
    // The two thumbnails load at once: they may arrive in either order.
    const auto photoRequests = [&] {
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) {
            // Calling rfind with position 0 can match only at the start, so this keeps the photo
            // requests and leaves out the category request.
            if (request.path().rfind("/disclosure/photo/", 0) == 0) paths.emplace_back(request.path());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }();
    // The thumbnail address is the full address followed by ".thumb." and its extension, so 1.png
    // is asked for as 1.png.thumb.png.
    EXPECT_EQ(photoRequests,
              (std::vector<std::string>{"/disclosure/photo/1.png.thumb.png", "/disclosure/photo/2.png.thumb.png"}));

    send(*screen);
    ASSERT_EQ(bodiesFor(kUpdatePath).size(), 1u);
    const base::Dictionary body = bodiesFor(kUpdatePath)[0];
    // The names are compared on their own first, so a missing, extra or misplaced field shows up
    // before the values are looked at.
    EXPECT_EQ(keys(body), (std::vector<std::string>{"content", "disclose_id", "cateid", "img1", "img2", "sign"}));
    // The signature is made from the record's id "301", not from the user's id, and the photos go
    // back under their full addresses, not those of the thumbnails.
    EXPECT_EQ(body, (base::Dictionary{{"content", "原来的内容"},
                                      {"disclose_id", "301"},
                                      {"cateid", "13"},
                                      {"img1", kPhoto1},
                                      {"img2", kPhoto2},
                                      {"sign", Utility::settingSign(base::Value("301"))}}));
    // Success pops back under the alert.
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"上传爆料成功！"});
}

TEST_F(EditingTest, NewPhotosFollowTheKeptOnesAndADeletedKeptPhotoRenumbersTheRest) {
    auto screen = openEditor();
    pickPhoto(*screen, picture(100, 100));
    pickPhoto(*screen, picture(100, 100));
    // Two kept photos and two new ones fill the four slots. The next selectImageButton is
    // therefore answered with the alert about the limit.
    ASSERT_EQ(screen->imageArray().size(), 4u);
    EXPECT_EQ(screen->imageArray()[3]->frame().origin.x, 32 + 72 * 3);
    screen->selectImageButton();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"上传的图片最多4张！"});

    // Removing slot 0 leaves photo 2, then upload p1, then upload p2. The update must number them
    // img1 to img3 without a gap, which the three address checks below follow one by one.
    screen->imageArray()[0]->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settleTransitions();
    screen->textView()->setText("");
    send(*screen);
    ASSERT_EQ(bodiesFor(kUpdatePath).size(), 1u);
    const base::Dictionary body = bodiesFor(kUpdatePath)[0];
    // An empty text is allowed and sends no "content".
    EXPECT_EQ(keys(body), (std::vector<std::string>{"disclose_id", "cateid", "img1", "img2", "img3", "sign"}));
    EXPECT_EQ(body.get("img1").description(), kPhoto2);
    EXPECT_EQ(body.get("img2").description(), photoAddress(1));
    EXPECT_EQ(body.get("img3").description(), photoAddress(2));
}

TEST_F(EditingTest, WhileNoCategoryMatchesTheRecordKeepsItsOwnUntilOneIsChosen) {
    // No category has the id "99", so no button is selected and no tags are listed, yet the update
    // must still carry the record's own id.
    auto screen = openEditor("99");
    EXPECT_FALSE(screen->selectButton());
    EXPECT_TRUE(tagTitles(*screen).empty());
    send(*screen);
    ASSERT_EQ(bodiesFor(kUpdatePath).size(), 1u);
    EXPECT_EQ(bodiesFor(kUpdatePath)[0].get("cateid").description(), "99");

    // openForm puts a fresh navigation stack in the window, but the server's log goes on, so this
    // editor's update is the second body, at index 1.
    auto again = openEditor("99");
    again->switchChannel(*again->categoryButton(0));
    EXPECT_EQ(tagTitles(*again), (std::vector<std::string>{"拥堵", "违停"}));
    send(*again);
    ASSERT_EQ(bodiesFor(kUpdatePath).size(), 2u);
    EXPECT_EQ(bodiesFor(kUpdatePath)[1].get("cateid").description(), "11");
}

TEST_F(EditingTest, ARefusedUpdateToastsAndWithoutCategoriesTheUpdateIsRefused) {
    // The server refuses with a message of its own, but the toast is expected to show the form's
    // fixed text instead.
    server.route("host.new", "POST", kUpdatePath, backend::Reply::json(R"({"errorCode":5,"errorMsg":"已处理"})"));
    auto screen = openEditor();
    screen->textView()->setText("改过的内容");
    send(*screen);
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"爆料更新失败！"});
    // After a refusal the form stays on top with the changed text still in it and the HUD gone, so
    // the user can send again.
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->textView()->text(), "改过的内容");
    EXPECT_FALSE(screen->publicProgress()->isShowing());

    // Only an editor opened from here on meets the failing category route. The first one already
    // has its categories.
    server.route("host.new", "POST", kCategoryPath, backend::Reply::text("", 500));
    auto without = openEditor();
    EXPECT_TRUE(without->channelArray().empty());
    send(*without);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{DiscloseFormViewController::kNoCategories});
    // The one request is the first editor's. The second editor stops at the alert before anything
    // is sent.
    EXPECT_EQ(requestsFor(kUpdatePath).size(), 1u);
}

}  // namespace

TEST_F(EditingTest, AViewLoadedAgainListsEachCategoryAndKeptPhotoOnceAndRaisesTheKeyboard) {
    auto screen = openEditor();
    // Another screen has to cover the editor first, so that the memory warning can drop its view.
    // The assertion on isViewLoaded makes sure that what follows really tests a second load.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());
    // Loading the view again must not add to what the first load left: three categories and not
    // six, with no button at position 3.
    EXPECT_EQ(screen->channelArray().size(), 3u);
    EXPECT_FALSE(screen->categoryButton(3));
    EXPECT_EQ(screen->selectButton(), screen->categoryButton(2));
    EXPECT_EQ(tagTitles(*screen), (std::vector<std::string>{"供水", "供电", "燃气"}));
    ASSERT_EQ(screen->imageArray().size(), 2u);
    // The thumbnails must sit in the new view. Ones left in the dropped view would be counted in
    // imageArray but never seen.
    EXPECT_EQ(screen->imageArray()[1]->superview(), screen->view());
    EXPECT_TRUE(screen->textView()->isFirstResponder());

    send(*screen);
    ASSERT_EQ(bodiesFor(kUpdatePath).size(), 1u);
    // Each kept photo is sent once, so there is no img3 or img4 after the second load.
    EXPECT_EQ(keys(bodiesFor(kUpdatePath)[0]),
              (std::vector<std::string>{"content", "disclose_id", "cateid", "img1", "img2", "sign"}));
}
