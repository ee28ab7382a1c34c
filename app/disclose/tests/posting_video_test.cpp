// The video of a tip-off: converted to MPEG-4, uploaded as its own
// multipart post with a percentage, its address sent as "video" (the last
// video's, whatever the reply's code), and every way it can fail said.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/disclose/posting/SendDiscloseViewController.h"
#include "form_fixture.h"
#include "platform/foundation/FileManager.h"
#include "platform/render/Snapshot.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

// Compared only as text: it comes back in a scripted reply and has to reach vedioUrl() and the
// create request unchanged.
constexpr const char* kVideoAddress = "http://api.quvimarsk.test/disclosure/video/v1.mp4";
// The same bytes are written to the picked movie and expected in the uploaded part, so the export
// that runs under these tests has to pass content through unchanged.
constexpr const char* kMovieBytes = "ftyp-mp42-moov-and-some-frames";

class PostingVideoTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        moviePath = fnd::temporaryDirectory() + "/clip.mov";
        kit_test::writeBytes(moviePath, kMovieBytes);
    }

    // Gives the same reply to each upload request. The handler keeps its own copy of the reply,
    // and a test calls this again between two picks to change the answer.
    void answerVideo(backend::Reply reply) {
        server.handle("host.new", "POST", kUploadPath, [reply](const backend::RecordedRequest&) { return reply; });
    }

    // The user picks the movie from the library; waits until the video steps end.
    void pickMovie(SendDiscloseViewController& screen) {
        // A failed ASSERT leaves only this helper, which must return void for gtest to allow it;
        // the calling test then goes on with its own checks.
        screen.selectVedio();
        ASSERT_TRUE(ui::AlertDriver::tapButton(SendDiscloseViewController::kLocalVideo));
        auto picker = presentedPicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mediaTypes(), std::vector<std::string>{std::string(media::kUTTypeMovie)});
        EXPECT_EQ(picker->videoMaximumDuration(), 30);
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickMovie(moviePath));
        // The progress view going away is the signal that the video steps ended, by success or
        // failure alike. It has to be showing already when the pick returns, otherwise this wait
        // would be over at once.
        ASSERT_TRUE(loop.runUntil([&] { return !screen.publicProgress1()->isShowing(); }));
        settleTransitions();
    }

    // The converted files in Documents (they are kept there).
    static std::vector<std::string> convertedFiles() {
        std::vector<std::string> found;
        // With the error code passed in, a Documents directory that cannot be opened gives an
        // empty list instead of an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(fnd::documentsDirectory(), ec)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind("output-", 0) == 0) found.push_back(name);
        }
        return found;
    }

    std::shared_ptr<SendDiscloseViewController> openPosting() { return openForm(SendDiscloseViewController::create()); }

    std::string moviePath;
};

TEST_F(PostingVideoTest, TheMovieIsConvertedUploadedWithoutTheUserAndItsAddressSentAsVideo) {
    answerVideo(envelopeReply(std::string(R"({"imgfile":")") + kVideoAddress + R"("})"));
    auto screen = openPosting();
    // The label's starting value, so that the "100%" checked after the upload is known to be a
    // change.
    EXPECT_EQ(screen->jinduL()->text(), "0%");
    pickMovie(*screen);

    const auto exported = media::MediaLog::shared().lines("export");
    ASSERT_EQ(exported.size(), 2u);
    // The whole log line has to match: preset, directory and a file name stamped to the second,
    // such as output-2024-01-02-03:04:05.mp4. Two exports within one second would therefore share
    // a name, which is why a later test moves the clock between picks.
    EXPECT_TRUE(std::regex_match(exported[0], std::regex("export AVAssetExportPresetMediumQuality -> .*/Documents/"
                                                         R"(output-\d{4}-\d\d-\d\d-\d\d:\d\d:\d\d\.mp4)")))
        << exported[0];
    ASSERT_EQ(requestsFor(kUploadPath).size(), 1u);
    const auto upload = requestsFor(kUploadPath)[0];
    EXPECT_EQ(upload.header("Content-Type"), "multipart/form-data; boundary=14737809831466499882746641449");
    // The length covers the entire multipart body, with boundaries and part headers, not just the
    // movie's bytes.
    EXPECT_EQ(upload.header("Content-Length"), std::to_string(upload.body.size()));
    auto parts = upload.multipartParts();
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, "type");
    EXPECT_EQ((*parts)[0].data, "video");
    EXPECT_EQ((*parts)[1].name, "imgfile");
    EXPECT_EQ((*parts)[1].filename, "test2.mp4");
    EXPECT_EQ((*parts)[1].contentType, "video/mp4");
    EXPECT_EQ((*parts)[1].data, kMovieBytes);
    // Whole percentages only.
    EXPECT_EQ(screen->jinduL()->text(), "100%");
    EXPECT_EQ(screen->vedioUrl(), kVideoAddress);
    // The gathered bytes hold the JSON envelope around the address, so the check searches for the
    // address instead of comparing for equality.
    const std::string gathered(screen->reciveData().begin(), screen->reciveData().end());
    EXPECT_NE(gathered.find(kVideoAddress), std::string::npos) << "the reply's bytes are the screen's";
    EXPECT_EQ(convertedFiles().size(), 1u);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_EQ(screen->videoButton()->currentTitle(), SendDiscloseViewController::kVideoTitle);
    EXPECT_TRUE(render::snapshotScreen("disclose_posting_video", goldenOptions()));

    screen->textView()->setText("视频");
    screen->sureSendDislcosePressed();
    settleTransitions();
    ASSERT_EQ(bodiesFor(kCreatePath).size(), 1u);
    const base::Dictionary body = bodiesFor(kCreatePath)[0];
    // Comparing vectors checks the order of the keys as well as their presence: "video" comes
    // between "content" and "cateid".
    EXPECT_EQ(keys(body), (std::vector<std::string>{"uid", "uname", "content", "video", "cateid", "sign"}));
    EXPECT_EQ(body.get("video").description(), kVideoAddress);
}

TEST_F(PostingVideoTest, AVideoThatCannotBeConvertedOrUploadedSaysSoAndSendsNoVideo) {
    // One way to fail and its expected outcome. `uploaded` also tells whether the conversion
    // worked, so it decides both the upload check and the number of converted files left behind.
    struct Case {
        const char* name;
        bool noMediumPreset;
        bool exportFails;
        backend::Reply reply;
        bool uploaded;
        std::string toast;
    };
    // The first two cases fail before the upload, yet carry a good reply: if an upload did happen,
    // its address would show up in vedioUrl() and fail the test. The other three convert the movie
    // and fail at the reply.
    const Case cases[] = {
        {"no medium preset", true, false, envelopeReply(R"({"imgfile":"v.mp4"})"), false, "该视频无法转换！"},
        {"export fails", false, true, envelopeReply(R"({"imgfile":"v.mp4"})"), false, "视频转换失败！"},
        {"refused reply", false, false, backend::Reply::json(R"({"errorCode":3,"errorMsg":"格式不对","data":{}})"),
         true, "视频上传失败！"},
        {"reply without an address", false, false, envelopeReply("{}"), true, "视频上传失败！"},
        {"connection fails", false, false, backend::Reply{.fault = backend::Fault::CloseWithoutReply}, true,
         "视频上传失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so requests, toasts, export settings and converted files of
        // the previous case are cleared first; the exact counts below depend on it.
        server.clearLog();
        sdk::Toast::clearRecord();
        media::AssetExportSession::resetForTesting();
        for (const auto& name : convertedFiles()) std::filesystem::remove(fnd::documentsDirectory() + "/" + name);
        if (c.noMediumPreset) {
            // Leaves low quality as the sole compatible preset, so the medium one the screen
            // exports with is not on offer.
            media::AssetExportSession::setCompatiblePresets({std::string(media::kAssetExportPresetLowQuality)});
        }
        if (c.exportFails) media::AssetExportSession::failNextExport();
        answerVideo(c.reply);
        auto screen = openPosting();
        pickMovie(*screen);
        // (A connection closed without a reply may be tried again by the loader.)
        EXPECT_EQ(!requestsFor(kUploadPath).empty(), c.uploaded);
        EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{c.toast});
        EXPECT_FALSE(screen->publicProgress1()->isShowing());
        EXPECT_TRUE(screen->vedioUrl().empty());
        // Only a movie that was converted leaves its file.
        EXPECT_EQ(convertedFiles().size(), c.uploaded ? 1u : 0u);

        // A failed video does not block the tip-off: it is still sent once, and the "video" key is
        // absent, not present with an empty value.
        screen->textView()->setText("没有视频");
        screen->sureSendDislcosePressed();
        settleTransitions();
        ASSERT_EQ(bodiesFor(kCreatePath).size(), 1u);
        EXPECT_FALSE(bodiesFor(kCreatePath)[0].find("video"));
        // Takes this case's screen out of the navigation and the window, so that the next case
        // opens its own on an empty window.
        navigation.reset();
        window->setRootViewController(nullptr);
        settleTransitions();
        // Loops over a copy of the list, because each removal changes the window's own subviews.
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(window->subviews())) view->removeFromSuperview();
    }
}

TEST_F(PostingVideoTest, TheLastVideosAddressIsSentWhateverTheReplysCode) {
    auto screen = openPosting();
    // A reply with an error code that still names the stored file.
    answerVideo(backend::Reply::json(R"({"errorCode":3,"errorMsg":"x","data":{"imgfile":"first.mp4"}})"));
    // Same error code as the "refused reply" case, but here the data names a file. The address is
    // taken and no toast appears, so the file name decides, not the code.
    pickMovie(*screen);
    EXPECT_EQ(screen->vedioUrl(), "first.mp4");
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    // A later video (converted a second later, to a file of its own)
    // replaces it; one whose reply names no file leaves none.
    loop.advance(1);
    // From here uploads succeed without naming a file, which has to clear "first.mp4" as well as
    // show the failure toast.
    answerVideo(envelopeReply("{}"));
    pickMovie(*screen);
    EXPECT_TRUE(screen->vedioUrl().empty());
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{SendDiscloseViewController::kVideoFailedToast});

    screen->textView()->setText("换了视频");
    screen->sureSendDislcosePressed();
    settleTransitions();
    // Neither address goes out: the second video left none, and the first one's must not come back
    // in its place.
    ASSERT_EQ(bodiesFor(kCreatePath).size(), 1u);
    EXPECT_FALSE(bodiesFor(kCreatePath)[0].find("video"));
}

TEST_F(PostingVideoTest, SendingWhileTheVideoUploadsIsRefusedWithAMessage) {
    backend::testing::ReplyGate hold;
    // The gate keeps the good reply back until open(), which holds the screen in its uploading
    // state for as long as the test needs.
    server.handle("host.new", "POST", kUploadPath, hold.handler(envelopeReply(R"({"imgfile":"v.mp4"})")));
    auto screen = openPosting();
    // The steps of pickMovie() are repeated without its final wait, which could not end while the
    // reply is held back.
    screen->selectVedio();
    ASSERT_TRUE(ui::AlertDriver::tapButton(SendDiscloseViewController::kLocalVideo));
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(media::ImagePickerDriver(picker).pickMovie(moviePath));
    // The export and the upload are under way.
    screen->textView()->setText("视频");
    screen->sureSendDislcosePressed();
    // Everything but the upload the server holds back.
    ASSERT_TRUE(loop.settleLeaving(1));
    // A second later the upload must still be the one thing pending, so anything that fell due
    // meanwhile is settled before the alert is read.
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(1));
    // The refusal is an alert, not a toast, and no create request has left.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{SendDiscloseViewController::kStillUploading});
    EXPECT_TRUE(requestsFor(kCreatePath).empty());
    // The refused send must not have disturbed the upload: once released, it finishes and its
    // address is stored as usual.
    hold.open();
    ASSERT_TRUE(loop.runUntil([&] { return !screen->publicProgress1()->isShowing(); }));
    EXPECT_EQ(screen->vedioUrl(), "v.mp4");
}

}  // namespace
