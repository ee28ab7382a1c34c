// The road-report screen and its input bar: a voice report from the main
// screen with every part in the server's order, text-only reports, refusals
// and silence that keep the report, the photo row (three at most, deletion
// and renumbering), a report without a fix or an address, the panels, the
// bar's text rules, and how the panels look.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/location/QvbvLocalMagnder.h"
#include "app/storage/QVDataSingleton.h"
#include "app/traffic/main/NorvektTrafficMainViewController.h"
#include "app/traffic/send/TrafficDiscloseViewController.h"
#include "app/traffic/tests/traffic_send_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"

namespace {

using ReportScreen = TrafficDiscloseViewController;
using ReportBar = NorvektCustomTextView;
using traffic_test::kHereAddress;

constexpr const char* kReportSubmitPath = "/api/traffic/sub_form";
// The keys expected at the tail of a report body. The tests that check the whole body append them
// to the report's own keys, and since `keysOf` keeps the order of the body, a part in the wrong
// place fails as surely as a missing one.
const std::vector<std::string> kReportDeviceKeys = {"all_api_phone", "all_api_os", "all_api_version", "all_api_uid"};

// Drives the report screen through the user's own controls and judges it by the bodies that reach
// the submit path. A test picks the server's answer with `refuseSubmissions` or
// `acceptSubmissions` before the step that sends, then reads `submissions()` to see what went and
// how often.
class TrafficReportSendTest : public traffic_test::TrafficSendTest {
protected:
    // `present` builds a new root and navigation stack on each call, so a test can open a second
    // screen after closing the first.
    std::shared_ptr<ReportScreen> openReport() { return present(ReportScreen::create()); }

    // Holds the reports that arrived, whatever their answer: a refused one and one whose
    // connection was closed both count. After a failed first try the retry is therefore at index 1
    // and the size is 2.
    std::vector<base::Value> submissions() const { return bodiesFor(kReportSubmitPath); }

    // Reads one coordinate of the position kept in the user defaults. "(none)" stands for a
    // missing dictionary as well as a missing key, and differs from the "(missing)" of `field`, so
    // an absent fix and an absent body part can't pass for equal.
    static std::string stored(const char* key) {
        auto position = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
        const auto* value = position ? position->find(key) : nullptr;
        return value ? value->stringValue() : "(none)";
    }

    // A well-formed answer with a non-zero `errorCode`: the refusal is in the body, unlike a
    // connection closed without a reply, which the screen treats differently (no toast).
    void refuseSubmissions() {
        server.route("host.traffic", "POST", kReportSubmitPath,
                     backend::Reply::json(R"({"errorCode":20001,"errorMsg":"提交失败"})"));
    }
    // Takes the place of the answer set earlier for the same path, so a test can refuse first and
    // accept the retry on the same screen.
    void acceptSubmissions() {
        server.route("host.traffic", "POST", kReportSubmitPath, backend::Reply::json(R"({"errorCode":0})"));
    }

    // Closes the bar with the return key, so the field keeps the text.
    void typeAndClose(ReportScreen& screen, const std::string& text) {
        // The text is pasted at the cursor, so it joins whatever the bar already holds instead of
        // replacing it.
        typeInBar(screen, text);
        ui::TextInputDriver::pressReturn();
        settleTransitions();
    }

    // Sends through the bar's own button instead of the photo panel's upload button. Text kept
    // from an earlier try is still in the bar, so an empty `text` sends that kept text again.
    void sendFromBar(ReportScreen& screen, const std::string& text) {
        typeInBar(screen, text);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on to its own checks of `submissions()`.
        ASSERT_TRUE(tap(screen.input_textView()->sendButton()));
        settleTransitions();
    }
};

// The recording has to come last: its release uploads the audio and submits the report by itself,
// with whatever text and photos are there by then. The photo is therefore upload 1 and the
// recording upload 2.
TEST_F(TrafficReportSendTest, AVoiceReportFromTheMainScreenGoesAtOnceWithEveryPartInOrderAndClosesAfterTheSound) {
    auto main = NorvektTrafficMainViewController::create();
    showInNavigation(main);
    settleWithPictures();
    ASSERT_TRUE(ui::TouchDriver::tap(*main->discloseButton()));
    settleTransitions();
    auto screen = std::dynamic_pointer_cast<ReportScreen>(navigation->presentedViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->backImage());
    EXPECT_EQ(screen->backImage()->size(), main->view()->bounds().size) << "a picture of the main screen";
    // The address is already known before anything is typed, because the lookup was answered while
    // the transition settled.
    EXPECT_EQ(screen->addressTraffic().value_or("(none)"), kHereAddress);

    typeAndClose(*screen, "前方拥堵");
    takePhoto(*screen, ui::Color::rgb255(200, 80, 80));
    EXPECT_TRUE(submissions().empty()) << "text and photos wait for the upload button or a recording";
    // Three ticks of holding give the "3" expected in `audio_second`, and the scripted words come
    // back as `xf_content`, apart from the typed `content`.
    record(*screen, "阜成路口拥堵", 3);

    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 1u);
    // The order is part of the contract checked here: position and address, then the category, the
    // photos, the three voice parts, the typed text and last the device keys.
    std::vector<std::string> keys = {"uid", "sign", "map_type", "baidu_lat", "baidu_lng", "address", "cate", "img1",
                                     "audio", "audio_second", "xf_content", "content"};
    keys.insert(keys.end(), kReportDeviceKeys.begin(), kReportDeviceKeys.end());
    EXPECT_EQ(keysOf(sent[0]), keys);
    EXPECT_EQ(field(sent[0], "uid"), "5001");
    EXPECT_EQ(field(sent[0], "map_type"), "1");
    // Compared with the stored fix instead of a literal, since the report takes its position from
    // the user defaults and not from the address lookup.
    EXPECT_EQ(field(sent[0], "baidu_lat"), stored("Lat"));
    EXPECT_EQ(field(sent[0], "baidu_lng"), stored("Lng"));
    // Makes sure that a fix was stored at all, so the two comparisons above speak of coordinates
    // and not of the placeholder.
    EXPECT_NE(stored("Lat"), "(none)");
    EXPECT_EQ(field(sent[0], "address"), kHereAddress);
    EXPECT_EQ(field(sent[0], "cate"), "0");
    EXPECT_EQ(field(sent[0], "img1"), "http://upload.traffic.quvimarsk.test/files/photo-1.jpg");
    // One counter numbers photos and recordings together, hence audio-2 although it is the first
    // recording.
    EXPECT_EQ(field(sent[0], "audio"), "http://upload.traffic.quvimarsk.test/files/audio-2.mp3");
    EXPECT_EQ(field(sent[0], "audio_second"), "3");
    EXPECT_EQ(field(sent[0], "xf_content"), "阜成路口拥堵");
    EXPECT_EQ(field(sent[0], "content"), "前方拥堵");

    // Accepted: the success sound plays, and only its end closes the screen.
    ASSERT_TRUE(screen->theAudio());
    EXPECT_TRUE(screen->theAudio()->isPlaying());
    EXPECT_FLOAT_EQ(screen->theAudio()->volume(), 1.0f);
    EXPECT_TRUE(isPresented(screen));
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    // The end of the sound arrives through the loop; a second of it is enough for the sound to
    // finish and the screen to be dismissed.
    loop.advance(1);
    settleWithPictures();
    EXPECT_FALSE(navigation->presentedViewController());
}

// After a refusal the screen must still hold all it needs for a second try: the text, the photo,
// the recording and the marks that show them. The second body is compared key by key with the
// first to prove that nothing was dropped.
TEST_F(TrafficReportSendTest, ARefusedReportKeepsTextPhotosAndRecordingAndTheUploadButtonSendsItAgain) {
    refuseSubmissions();
    auto screen = openReport();
    typeAndClose(*screen, "事故");
    takePhoto(*screen, ui::Color::rgb255(80, 80, 200));
    record(*screen, "追尾", 2);

    ASSERT_EQ(submissions().size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), ReportScreen::kRefusedToast);
    EXPECT_TRUE(isPresented(screen));
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->contentText()->text(), "事故");
    EXPECT_EQ(screen->imageArray().size(), 1u);
    EXPECT_TRUE(screen->currentAudioView());
    EXPECT_FALSE(screen->vMarkImage()->isHidden());
    EXPECT_FALSE(screen->pMarkImage()->isHidden());

    acceptSubmissions();
    // `record` left the voice panel selected, so the photo panel is brought back before the upload
    // button is tapped.
    showPhotoPanel(*screen);
    ASSERT_TRUE(screen->uploadButton()->isSelected());
    ASSERT_TRUE(tap(screen->uploadButton()));
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(keysOf(sent[1]), keysOf(sent[0])) << "the same report again";
    EXPECT_EQ(field(sent[1], "xf_content"), "追尾");
    // The repeated report still has its recording, so it closes by way of the success sound and
    // not at once like a text report.
    ASSERT_TRUE(screen->theAudio());
    loop.advance(1);
    settleWithPictures();
    EXPECT_FALSE(navigation->presentedViewController());
}

// Photos belong to the screen and survive the loss of its view, while the recording goes with the
// view's recorder. The first report is refused so that the screen stays open with both of them in
// place.
TEST_F(TrafficReportSendTest, AViewLoadedAgainUnderTheCameraStartsWithoutARecordingAndShowsThePhotosKept) {
    refuseSubmissions();
    auto screen = openReport();
    takePhoto(*screen, ui::Color::rgb255(80, 80, 200));
    record(*screen, "追尾", 2);
    ASSERT_EQ(submissions().size(), 1u);
    ASSERT_TRUE(screen->currentAudioView());

    // The camera covers the screen and its view goes at a memory warning.
    showPhotoPanel(*screen);
    ASSERT_TRUE(tap(screen->addButton()));
    settleTransitions();
    auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker);
    ui::ViewController::simulateMemoryWarning();
    // The view must be gone before the camera hands over its picture; otherwise the checks below
    // would look at the old view and prove nothing about loading again.
    ASSERT_FALSE(screen->isViewLoaded());
    ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(ui::Image::filled(120, 120, ui::Color::grey255(90), 2.0)));
    settleWithPictures();
    ASSERT_TRUE(screen->isViewLoaded());

    // `recordScript` takes the recorder from the front of this array, so a leftover from the old
    // view would be pressed in place of the visible one.
    EXPECT_EQ(screen->voiceArray().size(), 1u) << "the one recorder of the new view";
    EXPECT_FALSE(screen->currentAudioView());
    EXPECT_TRUE(screen->vMarkImage()->isHidden());
    ASSERT_EQ(screen->imageArray().size(), 2u);
    EXPECT_EQ(ui::query::findAll<TrafficUploadImage>(screen->photoView()).size(), 2u) << "both photos on show";
    EXPECT_FALSE(screen->pMarkImage()->isHidden());
    // The kept photo and the new one fill the slots at 20 and 100, so the add button of the new
    // view belongs in the third, at 180.
    EXPECT_EQ(screen->addButton()->frame().origin.x, 180);

    acceptSubmissions();
    // Photos can't be sent by themselves and the recording is gone, so the report needs a text to
    // go out.
    sendFromBar(*screen, "事故");
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[1], "audio"), "(missing)") << "the recording went with the old view";
    EXPECT_EQ(field(sent[1], "img1"), "http://upload.traffic.quvimarsk.test/files/photo-1.jpg");
    // The recording took number 2 between the two photos, so the second photo is photo-3 while its
    // key is still `img2`.
    EXPECT_EQ(field(sent[1], "img2"), "http://upload.traffic.quvimarsk.test/files/photo-3.jpg");
    EXPECT_EQ(field(sent[1], "content"), "事故");
}

// Tries the same text twice: first the connection closes without a reply, which must leave the
// screen open and silent, then an accepted answer closes it with a toast. No sound is involved, as
// there is no recording.
TEST_F(TrafficReportSendTest, ATextReportToastsAndClosesAtOnceAndOneWithoutAnAnswerOnlyLosesTheHud) {
    server.route("host.traffic", "POST", kReportSubmitPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto screen = openReport();
    // Empties the toast record, so that the check for no toast covers the unanswered report alone.
    sdk::Toast::clearRecord();
    sendFromBar(*screen, "施工占道");
    ASSERT_EQ(submissions().size(), 1u);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty()) << "no answer shows nothing";
    EXPECT_FALSE(screen->publicProgress()->isShowing()) << "the HUD never stays up";
    EXPECT_TRUE(isPresented(screen));
    EXPECT_EQ(screen->contentText()->text(), "施工占道");
    EXPECT_TRUE(screen->uploadButton()->isSelected()) << "the kept text can go again from the upload button";

    acceptSubmissions();
    // Nothing new is typed: the bar still holds the first text, which goes out a second time.
    sendFromBar(*screen, "");
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 2u);
    // Absent photos and recordings leave their keys out of the body altogether; they aren't sent
    // as empty values.
    std::vector<std::string> keys = {"uid", "sign", "map_type", "baidu_lat", "baidu_lng", "address", "cate", "content"};
    keys.insert(keys.end(), kReportDeviceKeys.begin(), kReportDeviceKeys.end());
    EXPECT_EQ(keysOf(sent[1]), keys) << "no photo and no voice part";
    EXPECT_EQ(field(sent[1], "content"), "施工占道");
    EXPECT_EQ(sdk::Toast::lastText(), ReportScreen::kSuccessToast);
    EXPECT_FALSE(navigation->presentedViewController());
    // The success sound belongs to voice reports; this one must close without ever making a
    // player.
    EXPECT_FALSE(screen->theAudio());
}

// A report needs a text or a recording; photos only accompany one. The button shows this through
// its selected state, and a tap in the off state must not reach the server.
TEST_F(TrafficReportSendTest, PhotosAloneLeaveTheUploadButtonOffAndATapSendsNothing) {
    auto screen = openReport();
    takePhoto(*screen, ui::Color::rgb255(90, 160, 90));
    ASSERT_EQ(screen->imageArray().size(), 1u);
    EXPECT_FALSE(screen->uploadButton()->isSelected());
    // The result of the tap is left unchecked on purpose of the test: what counts is that no
    // request follows, whether or not the button took the touch.
    tap(screen->uploadButton());
    EXPECT_TRUE(submissions().empty());
    EXPECT_TRUE(isPresented(screen));
}

// The row has three slots 80 points apart. The add button stands in the first free one and hides
// when there is none, and the order of `imageArray` decides the slots, the tags and the `imgN`
// keys alike.
TEST_F(TrafficReportSendTest, ThreePhotosAtMostAndDeletingTheFirstRenumbersTheOthersInOrder) {
    auto screen = openReport();
    // The left edges of the slots: photo `i` lands in `slots[i]` and the add button moves on to
    // `slots[i + 1]`, so after the first photo they stand at 20 and 100.
    const double slots[] = {20, 100, 180};
    for (int i = 0; i < 3; ++i) {
        takePhoto(*screen, ui::Color::rgb255(60 * i, 120, 200));
        ASSERT_EQ(screen->imageArray().size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(screen->imageArray().back()->frame().origin.x, slots[i]);
        // After the third photo there is no next slot to check, and reading `slots[3]` would run
        // past the array; the button is checked as hidden after the loop instead.
        if (i < 2) {
            EXPECT_EQ(screen->addButton()->frame().origin.x, slots[i + 1]) << "behind the last";
        }
    }
    EXPECT_TRUE(screen->addButton()->isHidden());

    ASSERT_TRUE(tap(screen->imageArray().front()->deleteButton()));
    // Gives the row a second of loop time, so the frames below are read after the remaining photos
    // have moved up.
    loop.advance(1);
    settleWithPictures();
    const auto& left = screen->imageArray();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->imagefile(), "http://upload.traffic.quvimarsk.test/files/photo-2.jpg");
    EXPECT_EQ(left[1]->imagefile(), "http://upload.traffic.quvimarsk.test/files/photo-3.jpg");
    // Tags start at 0 and are given anew after a deletion: photo-2 goes from 1 to 0 and photo-3
    // from 2 to 1, matching their places in the array.
    EXPECT_EQ(left[0]->imageTage(), 0u);
    EXPECT_EQ(left[1]->imageTage(), 1u);
    EXPECT_EQ(left[0]->frame().origin.x, 20);
    EXPECT_EQ(left[1]->frame().origin.x, 100);
    EXPECT_FALSE(screen->addButton()->isHidden());
    EXPECT_EQ(screen->addButton()->frame().origin.x, 180);
    // The deleted photo must leave the panel as well as the array, or it would stay on show under
    // the one that takes its slot.
    EXPECT_EQ(ui::query::findAll<TrafficUploadImage>(screen->photoView()).size(), 2u);

    sendFromBar(*screen, "积水");
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 1u);
    // The key follows the place in the row and not the number in the file's address, so photo-2 is
    // sent as `img1` and no gap is left in the keys.
    EXPECT_EQ(field(sent[0], "img1"), "http://upload.traffic.quvimarsk.test/files/photo-2.jpg");
    EXPECT_EQ(field(sent[0], "img2"), "http://upload.traffic.quvimarsk.test/files/photo-3.jpg");
    EXPECT_EQ(field(sent[0], "img3"), "(missing)");
}

TEST_F(TrafficReportSendTest, DeletingEveryPhotoPutsTheAddButtonBackAndARefusedUploadAddsNone) {
    auto screen = openReport();
    takePhoto(*screen, ui::Color::rgb255(200, 200, 60));
    takePhoto(*screen, ui::Color::rgb255(60, 200, 200));
    // Deletes from the back until the array is empty. The ASSERT ends the test when a tap isn't
    // taken, which keeps the loop from repeating it forever.
    while (!screen->imageArray().empty()) {
        ASSERT_TRUE(tap(screen->imageArray().back()->deleteButton()));
    }
    EXPECT_TRUE(screen->pMarkImage()->isHidden());
    // With no photo left the add button is back in the first slot, where a new screen has it.
    EXPECT_EQ(screen->addButton()->frame(), ui::Rect(20, 20, 60, 60));
    EXPECT_FALSE(screen->addButton()->isHidden());

    // Replaces the handler that numbers uploads, so the next photo is refused by the body's
    // `errorCode` while the two before it were accepted.
    server.route("host.trafficUpload", "POST", traffic_test::kUploadPath,
                 backend::Reply::json(R"({"errorCode":10001,"errorMsg":"用户未登录","data":{}})"));
    takePhoto(*screen, ui::Color::rgb255(60, 60, 60));
    EXPECT_EQ(sdk::Toast::lastText(), ReportScreen::kPhotoFailedToast);
    EXPECT_TRUE(screen->imageArray().empty());
    EXPECT_TRUE(screen->pMarkImage()->isHidden());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    // The list also holds the two accepted uploads, so the refused one is read from its end.
    const auto uploads = requestsFor(traffic_test::kUploadPath);
    ASSERT_FALSE(uploads.empty());
    const auto parts = uploads.back().multipartParts();
    ASSERT_TRUE(parts);
    EXPECT_EQ(backend::findPart(*parts, "category")->data, "traffic");
    EXPECT_EQ(backend::findPart(*parts, "filetype")->data, "image");
}

// A missing position or address must not hold a report back: the coordinates go as "0" and the
// address as a fixed text.
TEST_F(TrafficReportSendTest, WithoutAStoredFixOrAnAddressTheReportGoesAtOnceWithZerosAndTheNoAddressText) {
    // Both are cleared before the screen opens, because `present` already lets the fix and the
    // address lookup arrive.
    sdk::LocationServices::shared().setCurrentLocation(std::nullopt);
    sdk::SearchTable::shared().resetForTesting();
    auto screen = openReport();
    ASSERT_EQ(stored("Lat"), "(none)");
    // Until a report is sent the address stays unset; sending is what puts the no-address text in
    // its place, as the end of the test shows.
    EXPECT_FALSE(screen->addressTraffic());
    sendFromBar(*screen, "红绿灯坏了");
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "baidu_lat"), "0");
    EXPECT_EQ(field(sent[0], "baidu_lng"), "0");
    EXPECT_EQ(field(sent[0], "address"), ReportScreen::kNoAddress);
    EXPECT_EQ(field(sent[0], "content"), "红绿灯坏了");
    // The text stays the screen's address; the accepted report closes it.
    EXPECT_EQ(screen->addressTraffic().value_or(""), ReportScreen::kNoAddress);
    EXPECT_EQ(sdk::Toast::lastText(), ReportScreen::kSuccessToast);
    EXPECT_FALSE(isPresented(screen));
}

// Two positions compete for the lookup: the current one, held as strings by a singleton, and the
// one stored in the user defaults. The stored one is used when the current latitude or longitude
// is empty or below 1; if nothing is stored, the current one is used even so.
TEST_F(TrafficReportSendTest, TheAddressIsLookedUpAtTheStoredFixOnlyWhenTheCurrentPositionIsUnusable) {
    // No fix arrives while the screen is open, so the stored one stays 30.5, 120.25.
    sdk::LocationServices::shared().setCurrentLocation(std::nullopt);
    struct Case {
        const char* what;
        bool stored;
        const char* currentLat;
        const char* currentLng;
        float latitude;
        float longitude;
    };
    // In the last case 0.5 is below 1 and would normally give way to the stored fix, but there is
    // none, so the lookup is asked for 0.5, 121.551.
    const Case cases[] = {
        {"a usable current position", true, "29.875", "121.551", 29.875f, 121.551f},
        {"no current latitude", true, "", "121.551", 30.5f, 120.25f},
        {"a current latitude below 1", true, "0.5", "121.551", 30.5f, 120.25f},
        {"a current longitude below 1", true, "29.875", "0.9", 30.5f, 120.25f},
        {"nothing stored", false, "0.5", "121.551", 0.5f, 121.551f},
    };
    auto& current = PublicLocationInformation::getInstance();
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    for (const Case& c : cases) {
        // The defaults outlast a pass of the loop, so a case without a stored fix has to remove
        // the one left by the case before it.
        if (c.stored) {
            defaults->setObject(base::Value(base::Dictionary{{"Lat", "30.5"}, {"Lng", "120.25"}}),
                                QvbvLocalMagnder::kStoreKey);
        } else {
            defaults->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
        }
        current.setCurrentLat(std::string(c.currentLat));
        current.setCurrentLng(std::string(c.currentLng));
        // Cleared just before the screen opens, so that the count of lookups below belongs to this
        // case's screen.
        sdk::StandInLog::shared().clear();
        auto screen = openReport();
        std::vector<std::pair<double, double>> asked;
        for (const auto& event : sdk::StandInLog::shared().events("map")) {
            if (event.name != "reverseGeoCode") continue;
            // A missing coordinate becomes -1, which matches none of the cases and so shows up as
            // a failure.
            asked.emplace_back(event.details.findDouble("latitude").value_or(-1),
                               event.details.findDouble("longitude").value_or(-1));
        }
        ASSERT_EQ(asked.size(), 1u) << c.what;
        // Compared as floats because a value such as 121.551 has no exact binary form: once it has
        // passed through a float, it no longer equals the double.
        EXPECT_FLOAT_EQ(static_cast<float>(asked[0].first), c.latitude) << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(asked[0].second), c.longitude) << c.what;
        EXPECT_FALSE(screen->geoSearch()->delegate()) << "the answer clears the search's delegate: " << c.what;
        // Closes this case's screen before the next one is presented over a new root.
        screen->cancelbuttonClick();
        settleTransitions();
    }
    // The singleton lives on after the test, so the positions set here are taken back for the
    // tests that follow.
    current.setCurrentLat(std::nullopt);
    current.setCurrentLng(std::nullopt);
}

// Discarding must undo all that the recording brought: its view, its mark, the lit level images
// and the upload button's selected state. The refusal at the start is what leaves a finished
// recording on the screen to discard.
TEST_F(TrafficReportSendTest, ADiscardedRecordingTakesTheVoicePartOffTheReport) {
    refuseSubmissions();
    auto screen = openReport();
    record(*screen, "追尾", 2);
    ASSERT_EQ(submissions().size(), 1u);
    ASSERT_TRUE(screen->currentAudioView());
    ASSERT_TRUE(screen->uploadButton()->isSelected());

    // Lights the level images first; without this they might be idle already, and the checks after
    // the discard would prove nothing.
    screen->changeVoiceImage(25);
    screen->voiceArray().front()->cancelButtonClick();
    EXPECT_FALSE(screen->currentAudioView());
    EXPECT_TRUE(screen->vMarkImage()->isHidden());
    EXPECT_EQ(screen->leftVoiceImage()->image(), ui::Image::imageNamed(ReportScreen::kLeftIdleImage));
    EXPECT_EQ(screen->rightVoiceImage()->image(), ui::Image::imageNamed(ReportScreen::kRightIdleImage));
    EXPECT_FALSE(screen->uploadButton()->isSelected()) << "no text and no recording left";
    showPhotoPanel(*screen);
    // The count stays at 1, the refused report from the start of the test, so this tap adds no
    // request.
    tap(screen->uploadButton());
    EXPECT_EQ(submissions().size(), 1u) << "the button sends nothing now";

    acceptSubmissions();
    sendFromBar(*screen, "已疏通");
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 2u);
    for (const char* key : {"audio", "audio_second", "xf_content"}) EXPECT_EQ(field(sent[1], key), "(missing)") << key;
    EXPECT_EQ(field(sent[1], "content"), "已疏通");
    EXPECT_EQ(sdk::Toast::lastText(), ReportScreen::kSuccessToast) << "a text report, closed at once";
    EXPECT_FALSE(isPresented(screen));
}

// An upload that gets no reply must leave the photo panel as it was, ready for another try. It
// shows no toast, unlike a refused upload, which has its own.
TEST_F(TrafficReportSendTest, APhotoUploadWithoutAnAnswerOnlyHidesTheHud) {
    server.route("host.trafficUpload", "POST", traffic_test::kUploadPath,
                 backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto screen = openReport();
    sdk::Toast::clearRecord();
    takePhoto(*screen, ui::Color::rgb255(90, 90, 160));
    ASSERT_FALSE(requestsFor(traffic_test::kUploadPath).empty());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_TRUE(screen->imageArray().empty());
    EXPECT_TRUE(screen->pMarkImage()->isHidden());
    EXPECT_FALSE(screen->addButton()->isHidden());
}

TEST_F(TrafficReportSendTest, TheLevelImagesFollowTheVoiceAndAGivenUpRecordingHidesTheHud) {
    auto screen = openReport();
    struct Case {
        unsigned level;
        const char* left;
    };
    // The cases fit steps of ten that stop at image 3: 25 gives 2, 39 gives 3, and 95 would give 9
    // but stays at 3. Level 0 isn't the lowest step but silence, which brings back the idle image,
    // while 5 already shows image 0.
    const Case cases[] = {{5, "Traffic_DiscloseVoiceRL_Image0.png"}, {25, "Traffic_DiscloseVoiceRL_Image2.png"},
                          {39, "Traffic_DiscloseVoiceRL_Image3.png"}, {95, "Traffic_DiscloseVoiceRL_Image3.png"},
                          {0, ReportScreen::kLeftIdleImage}};
    for (const Case& c : cases) {
        screen->changeVoiceImage(c.level);
        EXPECT_EQ(screen->leftVoiceImage()->image(), ui::Image::imageNamed(c.left)) << c.level;
    }

    // Two seconds of sound without any recognised words: the recording is given up, so nothing is
    // kept and no report goes out.
    recordScript(*screen, {.volumes = {}, .fragments = {}, .errorCode = 0, .audio = traffic_test::capture(2)}, 2);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_FALSE(screen->currentAudioView());
    EXPECT_TRUE(submissions().empty());
}

// Walks round the three ways of input. `selectButton` is the state that ties them together: it
// names the panel on show and is empty while the keyboard is up, when the input bar rides on the
// keyboard as its accessory view.
TEST_F(TrafficReportSendTest, TheBarButtonsAndTheInputBarMoveBetweenTheVoicePhotoAndKeyboard) {
    auto screen = openReport();
    EXPECT_EQ(screen->selectButton(), screen->voiceButton());
    EXPECT_FALSE(screen->voiceView()->isHidden());

    // The voice panel is selected on opening, so the keyboard is reached through its separate
    // button and no panel stays selected.
    ASSERT_TRUE(tap(screen->keyboardButton()));
    settleTransitions();
    EXPECT_FALSE(screen->selectButton());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::Keyboard::shared().accessoryView(), screen->input_textView());
    // Typing into the bar's own text view keeps the bar on the keyboard.
    ASSERT_TRUE(ui::TextInputDriver::focus(screen->input_textView()->public_textView()));
    settleTransitions();
    EXPECT_TRUE(screen->input_textView()->public_textView()->isFirstResponder());
    EXPECT_EQ(ui::Keyboard::shared().accessoryView(), screen->input_textView());

    // With the keyboard up, the panels are reached through the marks in the input bar; the
    // keyboard has to leave for the panel to show.
    ASSERT_TRUE(tap(screen->input_textView()->photoButton()));
    settleTransitions();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen->selectButton(), screen->photoButton());
    EXPECT_TRUE(screen->voiceView()->isHidden());

    // The selected button shows the keyboard mark: a second tap types.
    ASSERT_TRUE(tap(screen->photoButton()));
    settleTransitions();
    EXPECT_FALSE(screen->selectButton());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());

    ASSERT_TRUE(tap(screen->input_textView()->voiceButton()));
    settleTransitions();
    EXPECT_EQ(screen->selectButton(), screen->voiceButton());
    EXPECT_FALSE(screen->voiceView()->isHidden());
}

TEST_F(TrafficReportSendTest, ATapAboveThePanelClosesTheScreenAndTheKeyboardGoesWithIt) {
    auto screen = openReport();
    typeInBar(*screen, "路口");
    // Calls the close action itself while the keyboard is up; the second half of the test reaches
    // it with a touch above the panel.
    screen->cancelbuttonClick();
    settleTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());

    auto again = openReport();
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 100)));
    settleTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(submissions().empty());
}

// Position updates have to end with the screen's life, or the location service would go on running
// for a screen that no longer exists.
TEST_F(TrafficReportSendTest, AReleasedScreenStopsItsPositionUpdates) {
    auto screen = openReport();
    std::weak_ptr<ReportScreen> gone = screen;
    screen->cancelbuttonClick();
    settleTransitions();
    // Cleared after the screen has closed and before its last reference goes, so the stop counted
    // below comes from the release itself.
    sdk::StandInLog::shared().clear();
    screen.reset();
    settleTransitions();
    // If something still held the screen, its destructor would not have run and the count below
    // would mean nothing.
    ASSERT_TRUE(gone.expired());
    std::size_t stops = 0;
    for (const auto& event : sdk::StandInLog::shared().events("map")) {
        if (event.name == "stopUserLocationService") ++stops;
    }
    EXPECT_EQ(stops, 1u);
}

// --- the input bar ------------------------------------------------------

TEST_F(TrafficReportSendTest, TheBarRefusesTypedSpacesKeepsPastedOnesAndItsReturnKeyClosesIt) {
    // Spaces are refused key by key but kept in a paste. The return key is a command to close: it
    // adds no line break, hands the text to the screen's field and sends nothing.
    auto screen = openReport();
    typeInBar(*screen, "");
    const auto& text = screen->input_textView()->public_textView();
    // Returns how many characters were taken: of the three typed, the space is dropped and two
    // remain.
    EXPECT_EQ(ui::TextInputDriver::type("a b"), 2u);
    EXPECT_EQ(text->text(), "ab");
    EXPECT_TRUE(ui::TextInputDriver::paste(" 路 口 "));
    EXPECT_EQ(text->text(), "ab 路 口 ");

    ui::TextInputDriver::pressReturn();
    settleTransitions();
    EXPECT_EQ(text->text(), "ab 路 口 ") << "return inserts nothing";
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen->contentText()->text(), "ab 路 口 ");
    EXPECT_TRUE(screen->uploadButton()->isSelected());
    EXPECT_TRUE(submissions().empty());
}

TEST_F(TrafficReportSendTest, TheBarCutsATextPast140CharactersTo139) {
    // Repeats a whole character given as a string, as `std::string(n, c)` repeats one byte and a
    // Chinese character takes three in UTF-8.
    const auto repeated = [](const std::string& character, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += character;
        return text;
    };
    const std::string hundredThirtyNine(139, 'x');
    struct Case {
        const char* what;
        std::string pasted;
        std::string typed;
        std::string expected;
    };
    // A text of exactly 140 stays whole; one more makes 141 and cuts it to 139, so typing "z"
    // after 139 x's and a "y" loses both letters. Length is counted in UTF-16 units: 138 x's, an
    // emoji of two units and another x make 141. A cut at 139 would split the emoji, so it goes
    // entirely and 138 remain.
    const Case cases[] = {
        {"one typed to 140", hundredThirtyNine, "y", hundredThirtyNine + "y"},
        {"one typed at 140 leaves 139", hundredThirtyNine + "y", "z", hundredThirtyNine},
        {"a paste past 140", std::string(150, 'p'), "", std::string(139, 'p')},
        {"a pair never cut in two", std::string(138, 'x') + "😀" + "x", "", std::string(138, 'x')},
        {"Chinese counts by character, not byte", repeated("路", 139) + "口", "街", repeated("路", 139)},
        {"Chinese up to 140 is kept", repeated("路", 139), "口", repeated("路", 139) + "口"},
    };
    auto screen = openReport();
    const auto& text = screen->input_textView()->public_textView();
    for (const Case& c : cases) {
        typeInBar(*screen, c.pasted);
        if (!c.typed.empty()) ui::TextInputDriver::type(c.typed);
        EXPECT_EQ(text->text(), c.expected) << c.what;
        ui::TextInputDriver::pressReturn();
        settleTransitions();
        // The bar keeps its text when it closes, so it is emptied here; otherwise the next case
        // would paste behind this one's result.
        text->setText("");
    }
}

TEST_F(TrafficReportSendTest, AnEmptySendToastsAndSendsNothing) {
    auto screen = openReport();
    // Pasting nothing still opens the keyboard and focuses the bar, which puts the send button
    // within reach.
    typeInBar(*screen, "");
    ASSERT_TRUE(tap(screen->input_textView()->sendButton()));
    EXPECT_EQ(sdk::Toast::lastText(), ReportBar::kEmptyTextToast);
    EXPECT_TRUE(submissions().empty());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->contentText()->text(), "");
}

TEST_F(TrafficReportSendTest, TheOverlayIgnoresTapsForAMomentAfterTheKeyboardShows) {
    auto fresh = openReport();
    // Opens the keyboard directly, without `typeInBar` and its settling, so that the test alone
    // decides how much time passes before the overlay is checked.
    fresh->textButtonChangePressed();
    // Long enough for the keyboard to finish its animation, but short of the further
    // `kOverlayDelay` after which the overlay takes taps.
    loop.advance(ui::Keyboard::kAnimationDuration + 0.1);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(fresh->input_textView()->layButton()->isEnabled());
    ui::TouchDriver::tap(*fresh->input_textView()->layButton());
    settleWithPictures();
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    // The delay has now passed as well, and the same tap that did nothing before closes the
    // keyboard.
    loop.advance(ReportBar::kOverlayDelay);
    settleWithPictures();
    EXPECT_TRUE(fresh->input_textView()->layButton()->isEnabled());
    ASSERT_TRUE(tap(fresh->input_textView()->layButton()));
    settleTransitions();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(TrafficReportSendTest, CleaningTheBarEmptiesItsTextAndTitle) {
    auto screen = openReport();
    typeInBar(*screen, "清空");
    // Both the text and the title have to go, as the bar is kept and opened again with whatever it
    // still holds.
    screen->input_textView()->cleanTextView();
    EXPECT_EQ(screen->input_textView()->public_textView()->text(), "");
    EXPECT_EQ(screen->input_textView()->reportLabel()->text(), "");
}

// The hosts give the bar the screen's width; the strip follows the screen
// even when the bar's own frame is narrower, and the overlay stays 320 wide.
TEST_F(TrafficReportSendTest, TheBarsStripFollowsTheScreenWidthWhateverItsFrame) {
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // A frame of 200 that is narrower than the screen tells the two widths apart: anything laid
    // out from the frame would miss the expected places.
    auto bar = ReportBar::initWithFrame(ui::Rect(0, 0, 200, 400), {});
    EXPECT_EQ(bar->layButton()->frame(), ui::Rect(0, 0, 320, 250));
    // Placed from the right edge: 50 wide and starting 60 before it, the button keeps a margin of
    // 10. On a screen 320 wide it starts at 260.
    EXPECT_EQ(bar->sendButton()->frame(), ui::Rect(screenWidth - 60, 6, 50, 32));
    // Starting 95 left of the middle centres the 190 wide title; on a screen 320 wide it runs from
    // 65 to 255.
    EXPECT_EQ(bar->reportLabel()->frame(), ui::Rect(screenWidth / 2 - 95, 0, 190, 44));
    EXPECT_EQ(bar->public_textView()->frame(), ui::Rect(10, 49, screenWidth - 20, 90));
    // The strip begins where the overlay ends, at 250, and its 150 fill the rest of the bar's
    // height of 400.
    EXPECT_EQ(bar->public_textView()->superview()->frame(), ui::Rect(0, 250, screenWidth, 150));
}

// --- pictures -----------------------------------------------------------

TEST_F(TrafficReportSendTest, TheVoicePanelThePhotoPanelAndTheInputBarLookAsDrawn) {
    // The three pictures are taken in one run, each on top of the state before it, so a change to
    // an earlier step can also alter the later pictures.
    auto screen = openReport();
    auto voice = render::snapshotScreen("traffic_report_voice_panel", goldenOptions());
    EXPECT_TRUE(voice) << voice.message;

    // Two photos in different colours leave the third slot to the add button, so the picture shows
    // the photos, their order and the button together.
    takePhoto(*screen, ui::Color::rgb255(200, 90, 60));
    takePhoto(*screen, ui::Color::rgb255(60, 140, 200));
    auto photos = render::snapshotScreen("traffic_report_photo_panel", goldenOptions());
    EXPECT_TRUE(photos) << photos.message;

    typeInBar(*screen, "前方路口拥堵，请绕行");
    // Lets another second pass so that the bar is pictured at rest.
    loop.advance(1);
    settleWithPictures();
    auto bar = render::snapshotScreen("traffic_report_input_bar", goldenOptions());
    EXPECT_TRUE(bar) << bar.message;
}

}  // namespace
