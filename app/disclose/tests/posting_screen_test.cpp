// Posting a tip-off: the category bar and its quick tags, photos reduced,
// uploaded, removed and sent in order, the create request as sent, and the
// refusals of a form that is not ready.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/util/Utility.h"
#include "form_fixture.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

using namespace disclose_test;

namespace {

// Four short tags in the first category, one long one in the second.
constexpr const char* kCategories =
    R"([{"id":"11","name":"交通","tag":["拥堵","违停","事故","施工"]},)"
    R"({"id":"12","name":"城市管理","tag":["占道经营违章搭建","噪音"]},{"id":"13","name":"民生"}])";

// Runs the posting form against the fixture's server with three known categories. A test that
// needs other replies routes the same path again, and does so before the request it is meant to
// answer.
class PostingTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Routed before a test opens the form, since opening it already fetches the categories.
        server.route("host.new", "POST", kCategoryPath, envelopeReply(kCategories));
    }

    std::shared_ptr<SendDiscloseViewController> openPosting() { return openForm(SendDiscloseViewController::create()); }

    // Keeps only the buttons among the scroller's subviews, in subview order, so the frames can be
    // compared with the order of the tags in the category.
    static std::vector<ui::Rect> tagFrames(const DiscloseFormViewController& screen) {
        std::vector<ui::Rect> frames;
        for (const auto& view : screen.markScroller()->subviews()) {
            if (std::dynamic_pointer_cast<ui::Button>(view)) frames.push_back(view->frame());
        }
        return frames;
    }

    // Measures the text in the 16 point system font. The expected frames are built from this width
    // and not from fixed numbers, so they follow the font in use.
    static double tagWidth(const std::string& tag) {
        return ui::TextMetrics::sizeWithFont(tag, ui::Font::systemFontOfSize(16)).width;
    }

    // Calls the button's action directly and then waits for the outcome. It suits requests that
    // can finish; the test with a held upload calls the action by itself.
    void send(SendDiscloseViewController& screen) {
        screen.sureSendDislcosePressed();
        settleTransitions();
    }

    // Sets the text without tapping or focusing the view, so the keyboard stays out of it. Tests
    // about the keyboard use the text input driver instead.
    void type(SendDiscloseViewController& screen, const std::string& text) { screen.textView()->setText(text); }
};

TEST_F(PostingTest, TheFirstCategoryStartsSelectedAndItsTagsFillThreeColumnsRowsFortyFiveApart) {
    auto screen = openPosting();
    // One request on opening, so the list isn't fetched a second time while the view is being set
    // up.
    EXPECT_EQ(requestsFor(kCategoryPath).size(), 1u);
    ASSERT_EQ(screen->channelArray().size(), 3u);
    ASSERT_TRUE(screen->selectButton());
    EXPECT_EQ(screen->selectButton(), screen->categoryButton(0));
    EXPECT_EQ(screen->categoryButton(0)->titleColorForState(ui::ControlState::Normal), ui::Color::rgb255(77, 188, 230));
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(10, 37, 49, 2.5));
    // All four tags of the first category have two characters, so one measured width serves for
    // each expected frame.
    const double w = tagWidth("拥堵");
    // Columns start 96.6 apart, at 20, 116.6 and 213.2. The fourth tag has no column left and
    // wraps to x 20, one row lower at 40 + 45 = 85.
    EXPECT_EQ(tagFrames(*screen),
              (std::vector<ui::Rect>{ui::Rect(20, 40, w + 16, 35), ui::Rect(116.6, 40, w + 16, 35),
                                     ui::Rect(213.2, 40, w + 16, 35), ui::Rect(20, 85, w + 16, 35)}));
    // The top of the last row, 85, plus 40 for that row makes a content height of 125.
    EXPECT_EQ(screen->markScroller()->contentSize().height, 85 + 40);

    // A long tag pushes the next one along its row; a category without
    // tags empties the panel.
    screen->switchChannel(*screen->categoryButton(1));
    const double longWidth = tagWidth("占道经营违章搭建");
    EXPECT_EQ(tagFrames(*screen),
              (std::vector<ui::Rect>{ui::Rect(20, 40, longWidth + 16, 35),
                                     ui::Rect(20 + longWidth + 10, 40, tagWidth("噪音") + 16, 35)}));
    // The underline takes its x and width from the selected button's frame, while its top of 37
    // and height of 2.5 stay as they were.
    const ui::Rect second = screen->categoryButton(1)->frame();
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(second.origin.x, 37, second.size.width, 2.5));
    // The button left behind has to return to black, otherwise two categories would look selected
    // at once.
    EXPECT_EQ(screen->categoryButton(0)->titleColorForState(ui::ControlState::Normal), ui::Color::blackColor());
    screen->switchChannel(*screen->categoryButton(2));
    EXPECT_TRUE(tagFrames(*screen).empty());
    EXPECT_EQ(screen->markScroller()->contentSize().height, 80);
}

TEST_F(PostingTest, AnEmptyCategoryListShowsTheUnderlineAndSelectsNothing) {
    // An empty list, and a "data" that is no list at all: no categories.
    for (const char* data : {"[]", R"({"name":"路况"})"}) {
        SCOPED_TRACE(data);
        // Takes the place of the route from SetUp, and must come before openPosting, which sends
        // the request.
        server.route("host.new", "POST", kCategoryPath, envelopeReply(data));
        auto screen = openPosting();
        EXPECT_TRUE(screen->channelArray().empty());
        EXPECT_FALSE(screen->selectButton());
        ASSERT_TRUE(screen->buttonBackground());
        // The same frame as under a selected first category, so the underline's starting place
        // doesn't depend on there being a button.
        EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(10, 37, 49, 2.5));
        EXPECT_EQ(screen->channelScroller()->contentSize(), ui::Size(18, 40));
        settle();
    }
}

TEST_F(PostingTest, AQuickTagIsAppendedInBracketsAndTheReturnKeyOnlyClosesTheKeyboard) {
    auto screen = openPosting();
    type(*screen, "路口");
    // The first subview of the scroller is the first tag's button, here 拥堵. The pointer is kept
    // because the same button is pressed again further down.
    auto tag = std::dynamic_pointer_cast<ui::Button>(screen->markScroller()->subviews().front());
    ASSERT_TRUE(tag);
    tag->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->textView()->text(), "路口【拥堵】");
    // Setting the text gave the view no focus, so the focus seen here comes from pressing the tag.
    EXPECT_TRUE(screen->textView()->isFirstResponder());
    ui::TextInputDriver::pressReturn();
    // The text is compared again after the return key to show that no line break was added to it.
    EXPECT_EQ(screen->textView()->text(), "路口【拥堵】");
    EXPECT_FALSE(screen->textView()->isFirstResponder());

    // A text made of one tag alone is a text: the tip-off goes out with it.
    type(*screen, "");
    tag->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    send(*screen);
    ASSERT_EQ(bodiesFor(kCreatePath).size(), 1u);
    EXPECT_EQ(bodiesFor(kCreatePath)[0].get("content").description(), "【拥堵】");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"上传爆料成功！"});
}

TEST_F(PostingTest, APictureTappedInTheAlbumsGridBecomesThePostsPhoto) {
    // The first of the sample photos the application's bundle ships.
    const auto sample = ui::Image::imageWithContentsOfFile(std::string(QV_RESOURCES_DIR) + "/SamplePhotos/photo-01.png");
    ASSERT_TRUE(sample);
    auto screen = openPosting();
    // Goes the whole way by touch: photo button, sheet, album, picture. The other photo tests hand
    // over a picture without tapping through the grid.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->photoButton()));
    ASSERT_TRUE(ui::AlertDriver::tapButton(DiscloseFormViewController::kAlbumChoice));
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    auto photo = ui::query::find<ui::Button>(picker->view(), "pickerItem");
    ASSERT_TRUE(photo);
    ASSERT_TRUE(ui::TouchDriver::tap(*photo));
    waitForPhoto(*screen);
    EXPECT_FALSE(navigation->presentedViewController());
    // The upload is expected at the sample's own size, which holds only while neither of its sides
    // is longer than 960.
    EXPECT_EQ(uploadedPhotoSizes(), (std::vector<ui::Size>{sample->size()}));
}

// The photo sheet's two choices open the album or the camera for stills,
// without editing; a source the device lacks opens nothing.
TEST_F(PostingTest, ThePhotoSheetOpensTheAlbumOrTheCameraForStillsAndNothingWithoutTheSource) {
    struct Case {
        const char* choice;
        media::ImagePickerSourceType source;
    };
    // Each pass first opens the picker with the source present, then repeats the same choice with
    // it gone, so the missing source is the one difference.
    for (const Case& c : {Case{DiscloseFormViewController::kAlbumChoice, media::ImagePickerSourceType::SavedPhotosAlbum},
                          Case{DiscloseFormViewController::kCameraChoice, media::ImagePickerSourceType::Camera}}) {
        SCOPED_TRACE(c.choice);
        auto screen = openPosting();
        screen->selectImageButton();
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.choice));
        auto picker = presentedPicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), c.source);
        EXPECT_EQ(picker->mediaTypes(), (std::vector<std::string>{std::string(media::kUTTypeImage)}));
        EXPECT_FALSE(picker->allowsEditing());
        // No picture is chosen, so the picker has to be dismissed here. Left up, it would still be
        // found by the later check that nothing was presented.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settleTransitions();

        media::ImagePickerController::setSourceTypeAvailable(c.source, false);
        screen->selectImageButton();
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.choice));
        EXPECT_FALSE(presentedPicker());
        // Availability is set through a static function and would carry over into the next pass
        // and later tests if it weren't put back.
        media::ImagePickerController::resetForTesting();
    }
}

TEST_F(PostingTest, GoingBackAfterTypingTakesTheKeyboardAwayAndTapsReachTheScreenBelow) {
    auto screen = openPosting();
    // A real tap and typed keys bring the keyboard up, which setting the text directly would not
    // do. The check before going back makes sure there is something to take away.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->textView()));
    ui::TextInputDriver::type("路口拥堵");
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->leftButton()));
    settleTransitions();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    const auto hit = ui::TouchDriver::hitTest({160, 500});  // where the keys were
    ASSERT_TRUE(hit);
    // A view left in front of the root, visible or not, would take this touch instead, so the
    // check covers more than the keyboard's own visible flag.
    EXPECT_TRUE(hit->isDescendantOfView(root->view().get()));
}

TEST_F(PostingTest, PicturesAreUploadedWithTheirLongerSideAtMost960) {
    auto screen = openPosting();
    pickPhoto(*screen, picture(800, 600));
    pickPhoto(*screen, picture(1920, 1080));
    pickPhoto(*screen, picture(1000, 3000));
    // 800 x 600 is within the limit and stays as it is. 1920 x 1080 is halved to 960 x 540, and
    // 1000 x 3000 is scaled by 0.32 to 320 x 960, so height counts as well as width.
    EXPECT_EQ(uploadedPhotoSizes(),
              (std::vector<ui::Size>{ui::Size(800, 600), ui::Size(960, 540), ui::Size(320, 960)}));
    // Each upload carries the user and its sign.
    for (const auto& request : requestsFor(kUploadPath)) {
        auto parts = request.multipartParts();
        ASSERT_TRUE(parts);
        EXPECT_EQ(backend::findPart(*parts, "uid")->data, "7");
        // The sign is computed from the same uid that the part above carries, so the two have to
        // change together.
        EXPECT_EQ(backend::findPart(*parts, "sign")->data, Utility::settingSign(base::Value("7")));
    }
    ASSERT_EQ(screen->imageArray().size(), 3u);
    // Thumbnails stand 72 apart from x 32, so the third starts at 32 + 144 = 176, directly below
    // the text view.
    EXPECT_EQ(screen->imageArray()[2]->frame(), ui::Rect(32 + 72 * 2, screen->textView()->frame().maxY(), 40, 40));
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

TEST_F(PostingTest, DeletingTheSecondOfFourSlidesTheRestLeftAndTheSendCarriesThreePhotosInOrder) {
    auto screen = openPosting();
    for (int i = 0; i < 4; ++i) pickPhoto(*screen, picture(100, 100));
    // A fifth photo is refused before the sheet opens.
    screen->selectImageButton();
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"上传的图片最多4张！"});

    // Held by its own pointer before the deletion, so that its superview can still be asked for
    // once the form has dropped it from the array.
    auto second = screen->imageArray()[1];
    second->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settleTransitions();
    ASSERT_EQ(screen->imageArray().size(), 3u);
    EXPECT_FALSE(second->superview());
    for (std::size_t i = 0; i < 3; ++i) {
        // The stored index has to follow the new position. After the deletion the old indexes 2
        // and 3 become 1 and 2, and the x positions close up to 32, 104 and 176.
        EXPECT_EQ(screen->imageArray()[i]->imageTage(), i);
        EXPECT_EQ(screen->imageArray()[i]->frame().origin.x, 32 + 72.0 * static_cast<double>(i));
    }
    // Slot 1 now holds the third upload, which shows that the second was removed and that the
    // others kept their order.
    EXPECT_EQ(screen->imageArray()[1]->imagefile(), photoAddress(3));
    // With a slot free the sheet opens again.
    screen->selectImageButton();
    ASSERT_TRUE(ui::AlertDriver::tapButton(DiscloseFormViewController::kCancel));

    type(*screen, "三张照片");
    send(*screen);
    ASSERT_EQ(bodiesFor(kCreatePath).size(), 1u);
    const base::Dictionary body = bodiesFor(kCreatePath)[0];
    // The keys are numbered by position at the time of sending, not by upload: addresses 1, 3 and
    // 4 go out as img1, img2 and img3. The absent img4 shows that no empty slot is sent.
    EXPECT_EQ(body.get("img1").description(), photoAddress(1));
    EXPECT_EQ(body.get("img2").description(), photoAddress(3));
    EXPECT_EQ(body.get("img3").description(), photoAddress(4));
    EXPECT_FALSE(body.find("img4"));
}

TEST_F(PostingTest, AViewLoadedAgainListsEachCategoryOnceAndShowsThePhotosPickedBefore) {
    auto screen = openPosting();
    pickPhoto(*screen, picture(100, 100));
    // Another screen has to cover the form first, so that the memory warning finds its view out of
    // sight and unloads it. The assertion after the warning makes sure that happened.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(screen->channelArray().size(), 3u);
    // Loading the view again builds the bar a second time. Categories appended to the old list
    // would show up as a button at index 3.
    EXPECT_FALSE(screen->categoryButton(3));
    EXPECT_EQ(screen->selectButton(), screen->categoryButton(0));

    // The photo picked before is shown, removable, and the next fills slot 1.
    ASSERT_EQ(screen->imageArray().size(), 1u);
    // The thumbnail survives in the array while the old view is gone, so it has to be added to the
    // newly loaded view.
    EXPECT_EQ(screen->imageArray()[0]->superview(), screen->view());
    pickPhoto(*screen, picture(100, 100));
    ASSERT_EQ(screen->imageArray().size(), 2u);
    // The second thumbnail lands at 32 + 72 = 104, so the count of photos has carried on from the
    // one picked before the reload.
    EXPECT_EQ(screen->imageArray()[1]->frame().origin.x, 32 + 72);
    EXPECT_EQ(screen->imageArray()[1]->superview(), screen->view());
}

TEST_F(PostingTest, TheCreateBodyIsSentInOrderAndSuccessPopsUnderTheAlert) {
    auto screen = openPosting();
    pickPhoto(*screen, picture(100, 100));
    // Moves away from the category selected at the start, so that the cateid of 12 in the body
    // must come from this choice and not from the default 11.
    screen->switchChannel(*screen->categoryButton(1));
    type(*screen, "占道经营");
    send(*screen);
    ASSERT_EQ(requestsFor(kCreatePath).size(), 1u);
    const base::Dictionary body = bodiesFor(kCreatePath)[0];
    // The list of keys pins the order in which the fields are sent; the comparison after it pins
    // their values.
    EXPECT_EQ(keys(body), (std::vector<std::string>{"uid", "uname", "content", "cateid", "img1", "sign"}));
    EXPECT_EQ(body, (base::Dictionary{{"uid", "7"},
                                      {"uname", "小张"},
                                      {"content", "占道经营"},
                                      {"cateid", "12"},
                                      {"img1", photoAddress(1)},
                                      {"sign", Utility::settingSign(base::Value("7"))}}));
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"上传爆料成功！"});
}

TEST_F(PostingTest, ARefusedCreateToastsAndKeepsEverythingEntered) {
    // The request itself gets an ordinary reply. It is the non-zero errorCode inside that makes it
    // a refusal.
    server.route("host.new", "POST", kCreatePath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"失败"})"));
    auto screen = openPosting();
    pickPhoto(*screen, picture(100, 100));
    type(*screen, "积水");
    send(*screen);
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"爆料上传失败！"});
    // The form must stay on top with its text and photo in place, so the user can send again
    // without entering anything twice.
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->textView()->text(), "积水");
    EXPECT_EQ(screen->imageArray().size(), 1u);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(PostingTest, AFormThatIsNotReadyIsRefusedWithAMessageAndSendsNothing) {
    struct Case {
        const char* name;
        bool categoriesFail;
        bool holdUpload;
        std::string text;
        std::string message;
    };
    // Each case has one thing missing and the rest in order, so the message can be traced to that
    // one condition.
    const Case cases[] = {
        {"empty text", false, false, "", "请填写爆料内容！"},
        {"photo still uploading", false, true, "积水", SendDiscloseViewController::kStillUploading},
        {"no categories", true, false, "积水", SendDiscloseViewController::kNoCategories},
    };
    backend::testing::ReplyGate hold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a 500 reply the form opens without categories, so there is no category to send.
        if (c.categoriesFail) server.route("host.new", "POST", kCategoryPath, backend::Reply::text("", 500));
        if (c.holdUpload)
            server.handle("host.new", "POST", kUploadPath, hold.handler(envelopeReply(R"({"imgfile":"x"})")));
        auto screen = openPosting();
        if (c.holdUpload) {
            // Starts the upload without waiting for it, since the gate keeps the reply back. The
            // assertion makes sure the upload is under way when send is pressed.
            screen->settingDiscloseImage(picture(100, 100));
            ASSERT_TRUE(screen->photoUploading());
        }
        type(*screen, c.text);
        // The alert comes at once (the held upload keeps the loop from settling).
        screen->sureSendDislcosePressed();
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        if (c.holdUpload) {
            // The gate has to open before the wait, because the photo can't arrive while its reply
            // is held.
            hold.open();
            waitForPhoto(*screen);
        }
        // Checked after the held upload has finished, so a create request put off until the photo
        // was ready would be caught too.
        EXPECT_TRUE(requestsFor(kCreatePath).empty());
        EXPECT_EQ(navigation->topViewController(), screen);
        // Goes through a copy of the list, because removing a view changes the window's own
        // subviews. With the alerts gone, the next case finds only its own message.
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(window->subviews())) {
            if (std::dynamic_pointer_cast<QVAlertView>(view)) view->removeFromSuperview();
        }
        // Puts the working categories back, so that a failing category route stays confined to the
        // case that asked for it.
        server.route("host.new", "POST", kCategoryPath, envelopeReply(kCategories));
    }
}

TEST_F(PostingTest, APhotoUploadErrorToastsAndNoReplyIsQuietNeitherAddsAThumbnail) {
    auto screen = openPosting();
    server.handle("host.new", "POST", kUploadPath, [](const backend::RecordedRequest&) {
        // The reply arrives as readable JSON, so the failure has to be read from its errorCode and
        // message.
        return backend::Reply::json(R"({"errorCode":2,"errorMsg":"too big","data":{}})");
    });
    pickPhoto(*screen, picture(100, 100));
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"图片上传失败！"});
    // A reply without a message is no success either: the message reads
    // "(null)", which is not empty.
    server.handle("host.new", "POST", kUploadPath, [](const backend::RecordedRequest&) {
        // Has a zero errorCode and a usable address, and still counts as a failure because
        // errorMsg is absent.
        return backend::Reply::json(R"({"errorCode":0,"data":{"imgfile":"http://api.quvimarsk.test/upload/q.jpg"}})");
    });
    pickPhoto(*screen, picture(100, 100));
    // Shown texts add up over the test, so the second entry belongs to this upload and the first
    // to the one before.
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"图片上传失败！", "图片上传失败！"}));
    server.handle("host.new", "POST", kUploadPath,
                  [](const backend::RecordedRequest&) { return backend::Reply::html("<html></html>", 500); });
    pickPhoto(*screen, picture(100, 100));
    // Still two entries: the 500 page adds no toast of its own.
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"图片上传失败！", "图片上传失败！"}));
    EXPECT_TRUE(screen->imageArray().empty());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

TEST_F(PostingTest, AScreenClosedDuringAnUploadDropsTheReply) {
    backend::testing::ReplyGate hold;
    server.handle("host.new", "POST", kUploadPath, hold.handler(envelopeReply(R"({"imgfile":"x"})")));
    std::weak_ptr<SendDiscloseViewController> gone;
    {
        // The block ends the test's own hold on the screen, and the pop ends the navigation's.
        // What is left could only be a pointer kept by the pending upload.
        auto screen = openPosting();
        screen->settingDiscloseImage(picture(100, 100));
        gone = screen;
        navigation->popViewControllerAnimated(ui::Animated::No);
    }
    // Asked while the reply is still held, so the screen must be free to go without waiting for
    // the upload to end.
    EXPECT_TRUE(gone.expired());
    // Only now does the reply arrive, with its screen already destroyed. Settling gives it time to
    // be handled before the toasts are checked.
    hold.open();
    settle();
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

TEST_F(PostingTest, TheFormWithTwoPhotosAndItsTagsLooksAsDrawn) {
    auto screen = openPosting();
    // The two photos differ in size and shape, a disc of 80 and a 120 x 90 picture, so the
    // snapshot also shows how each one fills its thumbnail.
    pickPhoto(*screen, ui::Image::imageWithPixels(discPixels(80, argb(220, 90, 60))));
    pickPhoto(*screen, picture(120, 90));
    type(*screen, "解放路口早高峰拥堵严重【拥堵】");
    // Waits for pending work to end, so that the snapshot doesn't catch the form halfway through a
    // change.
    settle();
    EXPECT_TRUE(render::snapshotScreen("disclose_posting", goldenOptions()));
}

}  // namespace
