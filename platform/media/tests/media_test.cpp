// The media stand-ins: audio session and microphone permission, system
// sounds, camera access, the image picker and the photo album.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/AudioSession.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaLog.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/SystemSounds.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using Lines = std::vector<std::string>;
using media::AudioSession;
using media::AuthorizationStatus;

class MediaTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the resets happen with the main loop and the
    // temporary root already in place; the destructor body likewise runs before those two are torn
    // down.
    MediaTest() { resetAll(); }
    ~MediaTest() override { resetAll(); }

    static void resetAll() {
        AudioSession::resetForTesting();
        media::CaptureDevice::resetForTesting();
        media::ImagePickerController::resetForTesting();
        media::PhotoAlbum::resetForTesting();
        media::resetSystemSoundsForTesting();
        // The log is cleared last, so a line written by one of the resets above would not show up
        // in a test that compares whole logs.
        media::MediaLog::shared().clear();
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
};

// --- audio session ----------------------------------------------------------------

TEST_F(MediaTest, the_audio_session_keeps_known_categories_and_refuses_others) {
    AudioSession& session = AudioSession::sharedInstance();
    EXPECT_EQ(session.category(), media::kAudioSessionCategorySoloAmbient);
    EXPECT_TRUE(session.setCategory(media::kAudioSessionCategoryPlayback));
    EXPECT_TRUE(session.setActive(true));

    // A refused category has to leave both the category and the active flag as they were, and the
    // refusal gets its own log line after the two successful calls.
    fnd::Error error;
    EXPECT_FALSE(session.setCategory("AVAudioSessionCategoryLoud", &error));
    EXPECT_EQ(error.code, media::kAudioSessionBadParameter);
    EXPECT_EQ(session.category(), media::kAudioSessionCategoryPlayback);  // unchanged
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(media::MediaLog::shared().lines("audioSession"),
              (Lines{"setCategory AVAudioSessionCategoryPlayback", "setActive YES",
                     "setCategoryRefused AVAudioSessionCategoryLoud"}));
}

// Waits for a permission answer that arrives on a background queue.
struct Answer {
    // The fields are atomic because the handler writes them on a background thread while the
    // test's main thread polls them.
    std::atomic<int> calls{0};
    std::atomic<bool> granted{false};
    // Starts as true, so a false value later proves that the handler ran and found itself on
    // another thread.
    std::atomic<bool> onMainThread{true};
    std::function<void(bool)> handler(std::thread::id mainThread) {
        // The handler captures this, so the Answer has to outlive the call. The tests wait for the
        // call count before the object leaves its scope.
        return [this, mainThread](bool g) {
            granted = g;
            onMainThread = std::this_thread::get_id() == mainThread;
            // Counted last on purpose: a waiter that sees the new count also sees the granted and
            // thread values stored before it. Moving this up would let the test read stale
            // defaults.
            ++calls;
        };
    }
};

// Two requests are made back to back for each starting state. Both must get the same answer, and
// the prompt count shows whether the user was asked.
TEST_F(MediaTest, microphone_permission_asks_once_and_answers_off_the_main_thread) {
    struct Case {
        AudioSession::RecordPermission start;
        bool userGrants;
        bool granted;
        int prompts;
    };
    // The user's scripted answer matters just for Undetermined. A Denied start with a willing user
    // still gives false with 0 prompts, and a Granted start with an unwilling user still gives
    // true with 0 prompts.
    const Case cases[] = {
        {AudioSession::RecordPermission::Undetermined, true, true, 1},
        {AudioSession::RecordPermission::Undetermined, false, false, 1},
        {AudioSession::RecordPermission::Denied, true, false, 0},
        {AudioSession::RecordPermission::Granted, false, true, 0},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        // The session is shared, so without this reset the answer stored by one case would decide
        // the next, and the prompt count would carry over.
        AudioSession::resetForTesting();
        AudioSession& session = AudioSession::sharedInstance();
        session.setRecordPermission(c.start);
        session.setUserGrantsRecordPermission(c.userGrants);
        Answer first, second;
        session.requestRecordPermission(first.handler(mainThread));
        session.requestRecordPermission(second.handler(mainThread));
        // Waits for both handlers, since they point at locals of this loop pass. It also pins the
        // counts at one call per request.
        ASSERT_TRUE(loop.runUntil([&] { return first.calls == 1 && second.calls == 1; }));
        EXPECT_EQ(first.granted, c.granted);
        EXPECT_EQ(second.granted, c.granted);  // the stored answer, not a second question
        EXPECT_FALSE(first.onMainThread);
        EXPECT_EQ(session.recordPermissionPrompts(), c.prompts);
    }
}

TEST_F(MediaTest, a_route_change_posts_the_notification_with_its_reason) {
    std::vector<std::int64_t> reasons;
    // The observer captures a local vector by reference, which is why the token is kept and the
    // observer removed before the test ends.
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        media::kAudioSessionRouteChangeNotification, nullptr, [&](const fnd::Notification& n) {
            const auto* info = n.userInfo.asDictionary();
            // A failed ASSERT returns from the lambda alone, so the dictionary is not read when it
            // is null, and the check on the collected reasons then fails as well.
            ASSERT_NE(info, nullptr);
            // A missing key is recorded as -1, which differs from the expected 2 and so fails the
            // comparison visibly instead of dereferencing an empty value.
            reasons.push_back(info->findInt(media::kAudioSessionRouteChangeReasonKey).value_or(-1));
        });
    // The loop is not run between this call and the check, so the notification has to be delivered
    // before the call returns.
    AudioSession::sharedInstance().simulateRouteChange(2);
    fnd::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(reasons, (std::vector<std::int64_t>{2}));
}

// --- system sounds ---------------------------------------------------------------------

TEST_F(MediaTest, system_sounds_and_vibration_are_recorded_and_completions_come_on_a_later_turn) {
    media::SystemSoundID flip = 0;
    media::SystemSoundID ding = 0;
    // A file URL and a plain path are both accepted. The log keeps just the last path part, so
    // this sound appears as page-flip-20.mp3.
    ASSERT_EQ(media::audioServicesCreateSystemSoundID("file:///bundle/page-flip-20.mp3", &flip), media::kAudioServicesNoError);
    ASSERT_EQ(media::audioServicesCreateSystemSoundID("/bundle/ding.wav", &ding), media::kAudioServicesNoError);
    EXPECT_NE(flip, ding);
    std::vector<media::SystemSoundID> finished;
    // Only ding gets a completion. Flip and the vibration are played too, so the expected list
    // with a single ding also shows that they trigger no call to this handler.
    media::audioServicesAddSystemSoundCompletion(ding, [&](media::SystemSoundID id) { finished.push_back(id); });

    media::audioServicesPlaySystemSound(flip);
    media::audioServicesPlayAlertSound(ding);
    media::audioServicesPlaySystemSound(media::kSystemSoundIDVibrate);
    // The completion must not run inside the play call. A caller that disposes of a sound or
    // changes its state right after playing relies on this.
    EXPECT_TRUE(finished.empty());
    loop.runUntilIdle();
    EXPECT_EQ(finished, (std::vector<media::SystemSoundID>{ding}));

    EXPECT_EQ(media::audioServicesDisposeSystemSoundID(flip), media::kAudioServicesNoError);
    media::audioServicesPlaySystemSound(flip);  // gone: nothing
    // An id that was not handed out is ignored without a log line, just like the disposed one, so
    // the expected log ends with the dispose entry.
    media::audioServicesPlaySystemSound(12345);
    EXPECT_EQ(media::MediaLog::shared().lines("sound"),
              (Lines{"create page-flip-20.mp3", "create ding.wav", "play page-flip-20.mp3", "alert ding.wav", "vibrate",
                     "dispose page-flip-20.mp3"}));
}

// Creating and using sounds fail with different codes: a remote address is an unspecified error,
// while a null result pointer or an unknown id is a bad parameter.
TEST_F(MediaTest, bad_sound_arguments_get_error_codes) {
    media::SystemSoundID id = 0;
    EXPECT_EQ(media::audioServicesCreateSystemSoundID("http://cdn.test/a.mp3", &id),
              media::kAudioServicesSystemSoundUnspecifiedError);
    EXPECT_EQ(media::audioServicesCreateSystemSoundID("", &id), media::kAudioServicesSystemSoundUnspecifiedError);
    EXPECT_EQ(media::audioServicesCreateSystemSoundID("/a.wav", nullptr), media::kAudioServicesBadParameter);
    // No sound is created successfully in this test and the fixture has reset the registry, so 999
    // cannot be a live id.
    EXPECT_EQ(media::audioServicesDisposeSystemSoundID(999), media::kAudioServicesBadParameter);
    EXPECT_EQ(media::audioServicesAddSystemSoundCompletion(999, [](media::SystemSoundID) {}),
              media::kAudioServicesBadParameter);
}

TEST_F(MediaTest, a_completion_removed_before_its_turn_is_not_called) {
    media::SystemSoundID id = 0;
    media::audioServicesCreateSystemSoundID("/ding.wav", &id);
    int calls = 0;
    media::audioServicesAddSystemSoundCompletion(id, [&](media::SystemSoundID) { ++calls; });
    // Playing leaves the completion for a later turn of the loop. The removal on the next line
    // falls in that gap and has to win.
    media::audioServicesPlaySystemSound(id);
    media::audioServicesRemoveSystemSoundCompletion(id);
    // Running until idle gives a pending completion every chance to fire; without it the count
    // would be 0 whatever the removal did.
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

// --- camera access ---------------------------------------------------------------------

TEST_F(MediaTest, camera_access_follows_the_scripted_state_and_the_users_answer) {
    struct Case {
        AuthorizationStatus start;
        bool userGrants;
        bool granted;
        AuthorizationStatus after;
    };
    // A request changes the stored status just when it starts at NotDetermined: true leads to
    // Authorized, false to Denied. The other three starts keep their status and ignore the
    // scripted user, so Restricted with a willing user is still refused.
    const Case cases[] = {
        {AuthorizationStatus::NotDetermined, true, true, AuthorizationStatus::Authorized},
        {AuthorizationStatus::NotDetermined, false, false, AuthorizationStatus::Denied},
        {AuthorizationStatus::Denied, true, false, AuthorizationStatus::Denied},
        {AuthorizationStatus::Restricted, true, false, AuthorizationStatus::Restricted},
        {AuthorizationStatus::Authorized, false, true, AuthorizationStatus::Authorized},
    };
    for (const auto& c : cases) {
        media::CaptureDevice::resetForTesting();
        media::CaptureDevice::setAuthorizationStatus(media::kMediaTypeVideo, c.start);
        media::CaptureDevice::setUserGrantsAccess(media::kMediaTypeVideo, c.userGrants);
        Answer answer;
        media::CaptureDevice::requestAccessForMediaType(media::kMediaTypeVideo, answer.handler(std::this_thread::get_id()));
        // The answer is not expected before the request returns, and the handler points at a
        // local, so the case waits here before reading the result.
        ASSERT_TRUE(loop.runUntil([&] { return answer.calls == 1; }));
        EXPECT_EQ(answer.granted, c.granted);
        EXPECT_EQ(media::CaptureDevice::authorizationStatusForMediaType(media::kMediaTypeVideo), c.after);
    }
    // The cases touched video alone. Audio still being undetermined shows that the status is kept
    // per media type.
    EXPECT_EQ(media::CaptureDevice::authorizationStatusForMediaType(media::kMediaTypeAudio),
              AuthorizationStatus::NotDetermined);
    EXPECT_FALSE(media::CaptureDevice::hasFlash());
    // The flash setter is the one switch for both features: it is set here and read back through
    // the torch query.
    media::CaptureDevice::setFlashAvailable(true);
    EXPECT_TRUE(media::CaptureDevice::hasTorch());
}

// --- image picker -------------------------------------------------------------------------

class PickerRecorder : public media::ImagePickerControllerDelegate {
public:
    // Keeps what the picker reports and closes the picker, as an application's delegate would. The
    // picker does not close by itself, so tests that expect it gone depend on this dismissal.
    void didFinishPickingMediaWithInfo(media::ImagePickerController& picker, const media::PickedMediaInfo& info) override {
        picked.push_back(info);
        picker.dismissViewControllerAnimated(ui::Animated::No);
    }
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override {
        ++cancels;
        picker.dismissViewControllerAnimated(ui::Animated::No);
    }
    std::vector<media::PickedMediaInfo> picked;
    int cancels = 0;
};

// Puts a picker on top of a real window and root controller. The picker, delegate and images come
// from member initialisers, so they exist when the constructor body wires them up; the window
// stays null until that body runs.
class PickerTest : public MediaTest {
protected:
    PickerTest() {
        // The application is reset before the window is made, so that no key window from an
        // earlier test is still registered when this one becomes key.
        ui::Application::resetForTesting();
        window = ui::Window::createFullScreen();
        window->setRootViewController(ui::ViewController::create());
        window->makeKeyAndVisible();
        picker->setDelegate(delegate);
    }

    // Presents without animation. After an earlier dismissal the loop has to settle first, which
    // presentSettled in the derived fixture takes care of.
    void present() { window->rootViewController()->presentViewController(picker, ui::Animated::No); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<media::ImagePickerController> picker = media::ImagePickerController::create();
    std::shared_ptr<PickerRecorder> delegate = std::make_shared<PickerRecorder>();
    ui::ImagePtr photo = ui::Image::filled(40, 30, ui::Color::redColor());
    // Its size differs from the 40 by 30 photo, so a test can tell the crop from the original and
    // can expect a crop rectangle of 30 by 30.
    ui::ImagePtr cropped = ui::Image::filled(30, 30, ui::Color::redColor());
};

// The driver plays the user here, without going through the picker's buttons. The same picker is
// used twice, once with editing off and once with it on.
TEST_F(PickerTest, a_picked_image_reaches_the_delegate_edited_only_when_editing_is_allowed) {
    picker->setSourceType(media::ImagePickerSourceType::SavedPhotosAlbum);
    present();
    media::ImagePickerDriver user(picker);
    ASSERT_TRUE(user.pickImage(photo));
    picker->setAllowsEditing(true);
    // The first pick already made the delegate dismiss the picker. The driver can still pick
    // through it, which is why the log holds one present line but two pickImage lines.
    ASSERT_TRUE(user.pickImage(photo, cropped));

    ASSERT_EQ(delegate->picked.size(), 2u);
    EXPECT_EQ(delegate->picked[0].mediaType, media::kUTTypeImage);
    EXPECT_EQ(delegate->picked[0].originalImage, photo);
    EXPECT_EQ(delegate->picked[0].editedImage, nullptr);
    // With editing allowed the crop travels beside the original, and the crop rectangle takes the
    // crop's own size, 30 by 30, from the origin.
    EXPECT_EQ(delegate->picked[1].editedImage, cropped);
    EXPECT_EQ(delegate->picked[1].cropRect, ui::Rect(0, 0, 30, 30));
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);  // the delegate dismissed it
    EXPECT_EQ(media::MediaLog::shared().lines("picker"),
              (Lines{"present savedPhotosAlbum public.image", "pickImage original", "pickImage edited"}));
}

// What may be picked follows the media types at the moment of the pick: the movie is refused, then
// accepted once the types change, and from then on the image is refused.
TEST_F(PickerTest, movies_need_the_movie_type_and_cancel_reaches_the_delegate) {
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    present();
    media::ImagePickerDriver user(picker);
    EXPECT_FALSE(user.pickMovie("/tmp/clip.mov"));  // images only
    // This replaces the list instead of adding to it, so images are no longer allowed afterwards.
    picker->setMediaTypes({std::string(media::kUTTypeMovie)});
    picker->setVideoMaximumDuration(30);
    ASSERT_TRUE(user.pickMovie("/tmp/clip.mov"));
    EXPECT_FALSE(user.pickImage(photo));  // movies only now
    ASSERT_TRUE(user.cancel());

    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0].mediaType, media::kUTTypeMovie);
    // The path passed to the driver comes back as a file URL.
    EXPECT_EQ(delegate->picked[0].mediaURL, "file:///tmp/clip.mov");
    EXPECT_EQ(delegate->cancels, 1);
}

TEST_F(PickerTest, a_device_without_a_camera_offers_nothing_from_it) {
    // Availability is static state shared by all pickers; the fixture's reset brings it back for
    // the next test.
    media::ImagePickerController::setSourceTypeAvailable(media::ImagePickerSourceType::Camera, false);
    EXPECT_FALSE(media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::Camera));
    EXPECT_TRUE(media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::PhotoLibrary));
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    present();
    // Presenting with a missing source is allowed, but a pick from it fails and the delegate hears
    // nothing. Since the delegate does the dismissing, the picker is still up afterwards.
    EXPECT_FALSE(media::ImagePickerDriver(picker).pickImage(photo));
    EXPECT_TRUE(delegate->picked.empty());
    EXPECT_EQ(window->rootViewController()->presentedViewController(), picker);  // the panel stays open
    EXPECT_EQ(media::MediaLog::shared().lines("picker").back(), "unavailableSource camera");
}

// --- the picker's own screens: what a person sees and taps ---------------------

// Big-endian 32 bits, for the movie file below.
std::string bigEndian32(std::uint32_t v) {
    // Takes the highest byte first; the casts keep the low eight bits of each shifted value. For
    // example 600, which is 0x258, becomes the bytes 00 00 02 58.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// An MP4 box starts with a four-byte size that counts the size and the four-letter kind as well,
// hence the added 8. An 8-byte payload gives a size of 16. The kind has to be exactly four
// characters.
std::string mp4Box(const std::string& kind, const std::string& payload) {
    return bigEndian32(static_cast<std::uint32_t>(8 + payload.size())) + kind + payload;
}

// A movie file of `seconds`: a file-type box and a movie header only.
std::string movieFile(int seconds) {
    // The header's length in seconds is its duration divided by its timescale of 600 units a
    // second: five seconds are stored as 3000. The volume literal needs its explicit length,
    // because its second byte is a zero that would otherwise end the string. The fields add up to
    // 100 bytes, the size of a version 0 header.
    const std::string mvhd = bigEndian32(0) + bigEndian32(0) + bigEndian32(0) + bigEndian32(600) +
                             bigEndian32(static_cast<std::uint32_t>(600 * seconds)) + bigEndian32(0x00010000) +
                             std::string("\x01\x00", 2) + std::string(10 + 36 + 24, '\0') + bigEndian32(2);
    // The header box must sit inside the moov box. With 100 bytes of fields, mvhd is 108 bytes and
    // moov is 116.
    return mp4Box("ftyp", "isom" + bigEndian32(0x200)) + mp4Box("moov", mp4Box("mvhd", mvhd));
}

// A bundle with two sample photos (a red and a blue one), a file that is no
// picture, and a five-second sample video with its poster.
class PickerScreensTest : public PickerTest {
protected:
    void SetUp() override {
        // The bundle lies inside the temporary root, so the sample files go away with it and tests
        // do not see each other's pictures.
        const std::string bundle = root.path() + "/bundle";
        auto& files = fnd::FileManager::defaultManager();
        files.createDirectoryAtPath(bundle + "/SamplePhotos", fnd::Intermediates::Yes);
        files.createDirectoryAtPath(bundle + "/SampleVideos", fnd::Intermediates::Yes);
        writePng(bundle + "/SamplePhotos/photo-1.png", ui::Color::redColor());
        writePng(bundle + "/SamplePhotos/photo-2.png", ui::Color::blueColor());
        ASSERT_TRUE(fnd::writeDataToFile("notes", bundle + "/SamplePhotos/README.txt", fnd::Atomically::No));
        ASSERT_TRUE(fnd::writeDataToFile(movieFile(5), bundle + "/SampleVideos/clip.mp4", fnd::Atomically::No));
        writePng(bundle + "/SampleVideos/clip.png", ui::Color::greenColor());
        // Kept for the tests, which compare the media URL they receive with this path.
        videoPath = bundle + "/SampleVideos/clip.mp4";
        // Set after the files are written, and before a test presents the picker and has it look
        // for samples.
        fnd::Bundle::setMainBundlePath(bundle);
    }
    // Runs before the base fixtures are torn down, so the main bundle stops pointing into the
    // temporary root while that folder still exists.
    ~PickerScreensTest() override { fnd::Bundle::resetMainBundle(); }

    // Returns void because a gtest ASSERT contains a plain return and cannot be used in a function
    // that returns a value.
    static void writePng(const std::string& path, const ui::Color& colour) {
        ASSERT_TRUE(fnd::writeDataToFile(*ui::Image::filled(48, 36, colour)->pngRepresentation(), path, fnd::Atomically::No));
    }

    // Presents the picker once the last dismissal has ended.
    void presentSettled() {
        // The first run lets a dismissal finish, since the same picker is presented again and must
        // not still be on its way out. The run after presenting lets the new screen build its
        // contents before a test searches it.
        loop.runUntilIdle();
        present();
        loop.runUntilIdle();
    }

    // Collects the picker's tiles in the order the view search finds them. Tests address them by
    // index: the two sample photos first, then a saved picture or the sample video. Fetch them
    // again after each presentation instead of reusing old ones.
    std::vector<std::shared_ptr<ui::Button>> gridItems() const {
        std::vector<std::shared_ptr<ui::Button>> items;
        for (auto& button : ui::query::findAll<ui::Button>(window)) {
            if (button->name() == "pickerItem") items.push_back(button);
        }
        return items;
    }

    // The colour in the middle of a picture.
    static ui::Rgba middleColour(const ui::ImagePtr& image) {
        // The samples have one flat colour, so the middle pixel identifies them. For a picture of
        // 48 by 36 pixels this is the pixel at 24, 18.
        return image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
    }
    static constexpr ui::Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

    std::string videoPath;
};

TEST_F(PickerScreensTest, the_library_shows_the_samples_then_the_saved_pictures_and_a_tapped_one_reaches_the_delegate) {
    bool saved = false;
    media::imageWriteToSavedPhotosAlbum(ui::Image::filled(48, 36, ui::Color::yellowColor()),
                                        [&](const ui::ImagePtr&, const std::optional<fnd::Error>&) { saved = true; });
    // The save has to be complete before the picker is shown, or the library could be listed
    // without the third picture.
    ASSERT_TRUE(loop.runUntil([&] { return saved; }));
    presentSettled();
    auto items = gridItems();
    ASSERT_EQ(items.size(), 3u);  // two samples and the saved one; the text file is no picture
    EXPECT_EQ(ui::query::find(window, "pickerEmpty"), nullptr);
    EXPECT_EQ(ui::query::visibleTexts(window).size(), 2u);  // the title and "取消": no video strips

    // Index 1 is photo-2.png, the blue one. Picking the second tile shows that a tap hands over
    // its own picture and not simply the first.
    ASSERT_TRUE(ui::TouchDriver::tap(*items[1]));
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0].mediaType, media::kUTTypeImage);
    EXPECT_EQ(middleColour(delegate->picked[0].originalImage), kBlue);
    EXPECT_EQ(delegate->picked[0].editedImage, nullptr);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);

    presentSettled();
    ASSERT_EQ(window->rootViewController()->presentedViewController(), picker);
    // The grid is read again because the picker has been presented a second time. Index 2 is the
    // saved yellow picture, which comes after the samples.
    ASSERT_TRUE(ui::TouchDriver::tap(*gridItems()[2]));
    ASSERT_EQ(delegate->picked.size(), 2u);
    EXPECT_EQ(middleColour(delegate->picked[1].originalImage), kYellow);
}

TEST_F(PickerScreensTest, movies_asked_for_add_the_sample_video_and_cancel_on_the_bar_reaches_the_delegate) {
    // Both types are asked for, so the video joins the two photos. Its poster clip.png is not
    // counted as a picture of its own, which keeps the total at three.
    picker->setMediaTypes({std::string(media::kUTTypeImage), std::string(media::kUTTypeMovie)});
    presentSettled();
    auto items = gridItems();
    ASSERT_EQ(items.size(), 3u);
    // The strip's 0:05 comes from the movie header written in SetUp: 3000 units at 600 a second.
    ASSERT_TRUE(ui::query::findByText(items[2], "\u25B6  0:05 "));
    ASSERT_TRUE(ui::TouchDriver::tap(*items[2]));
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0].mediaType, media::kUTTypeMovie);
    EXPECT_EQ(delegate->picked[0].mediaURL, "file://" + videoPath);

    presentSettled();
    // This cancel goes through the button a person would tap, not through the driver, and must end
    // in the same delegate call and dismissal.
    auto cancel = ui::query::findByText(window, "取消");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(ui::TouchDriver::tap(*cancel));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
}

TEST_F(PickerScreensTest, an_empty_library_says_so_instead_of_showing_nothing) {
    // The samples lie one level down, in the bundle folder, so the root itself offers none. The
    // album was reset by the fixture, so there are no saved pictures either.
    fnd::Bundle::setMainBundlePath(root.path());
    presentSettled();
    EXPECT_TRUE(gridItems().empty());
    auto empty = std::dynamic_pointer_cast<ui::Label>(ui::query::find(window, "pickerEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), "没有照片或视频");
    // Being in the view tree is not enough: the label must really be visible to the person looking
    // at the empty library.
    EXPECT_TRUE(ui::query::isShowing(*empty));
}

TEST_F(PickerScreensTest, the_camera_shows_its_viewfinder_under_the_overlay_and_the_shutter_takes_the_picture) {
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(true);
    auto overlay = ui::View::create({0, 0, 320, 568});
    // The overlay lies over the camera screen. It takes no touches, so the tap on the shutter
    // below can get through it.
    overlay->setUserInteractionEnabled(false);
    picker->setCameraOverlayView(overlay);
    presentSettled();
    EXPECT_TRUE(picker->isNavigationBarHidden());
    auto viewfinder = std::dynamic_pointer_cast<ui::ImageView>(ui::query::find(window, "cameraViewfinder"));
    // The cast gives null both when nothing is found and when the view is of another kind; testing
    // the picture too protects the pixel read that follows.
    ASSERT_TRUE(viewfinder && viewfinder->image());
    EXPECT_EQ(middleColour(viewfinder->image()), kRed);  // the first sample photo
    EXPECT_TRUE(overlay->isDescendantOfView(window.get()));
    auto shutter = ui::query::find<ui::Button>(window, "cameraShutter");
    ASSERT_TRUE(shutter);
    ASSERT_TRUE(ui::TouchDriver::tap(*shutter));
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(middleColour(delegate->picked[0].originalImage), kRed);
    // The shutter path has no cropping step, so with editing allowed the edited image is the very
    // same object as the original, not just an equal one.
    EXPECT_EQ(delegate->picked[0].editedImage, delegate->picked[0].originalImage);

    // Recording only: the shutter hands over the sample video; "取消" cancels.
    picker->setMediaTypes({std::string(media::kUTTypeMovie)});
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    presentSettled();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(window, "cameraShutter")));
    ASSERT_EQ(delegate->picked.size(), 2u);
    // In movie mode the same shutter delivers the bundle's clip, so the picked entry carries a URL
    // that points at the sample file.
    EXPECT_EQ(delegate->picked[1].mediaURL, "file://" + videoPath);
    presentSettled();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(window, "cameraCancel")));
    EXPECT_EQ(delegate->cancels, 1);
}

// --- photo album -------------------------------------------------------------------------------

TEST_F(MediaTest, saved_pictures_are_png_files_in_the_album_and_the_completion_comes_later) {
    const auto photo = ui::Image::filled(40, 30, ui::Color::blueColor());
    std::vector<std::string> results;
    // Turns an outcome into one comparable string: a good 40-pixel-wide save reads "ok 40", a
    // failed one "error" followed by its code.
    auto note = [&](const ui::ImagePtr& image, const std::optional<fnd::Error>& error) {
        results.push_back(error ? "error " + std::to_string(error->code) : "ok " + std::to_string(image->pixelWidth()));
    };
    media::imageWriteToSavedPhotosAlbum(photo, note);
    media::imageWriteToSavedPhotosAlbum(photo, note);
    // Checked before the loop runs: neither completion may be called from inside the save.
    EXPECT_TRUE(results.empty());
    loop.runUntilIdle();
    EXPECT_EQ(results, (Lines{"ok 40", "ok 40"}));

    const auto files = media::PhotoAlbum::savedFiles();
    ASSERT_EQ(files.size(), 2u);
    // Numbering starts at 0001 in a fresh album, and saving the same picture twice makes two files
    // instead of overwriting one.
    EXPECT_EQ(files[0], root.path() + "/Media/DCIM/100APPLE/IMG_0001.PNG");
    EXPECT_EQ(files[1], root.path() + "/Media/DCIM/100APPLE/IMG_0002.PNG");
    // Reading the second file back shows that it holds a complete picture with the original pixel
    // size, not just a file name.
    const auto back = ui::Image::imageWithContentsOfFile(files[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixelWidth(), 40);
    EXPECT_EQ(back->pixelHeight(), 30);
}

TEST_F(MediaTest, a_save_that_cannot_happen_reports_its_error_and_writes_nothing) {
    struct Case {
        // Sets up the failure for a case. It is stored as a function so that it can run after the
        // reset, which would otherwise wipe it out.
        std::function<void()> arrange;
        ui::ImagePtr image;
        std::int64_t code;
    };
    const auto photo = ui::Image::filled(4, 4, ui::Color::blueColor());
    // The three ways to fail are a scripted error, whose code is passed through unchanged, a
    // denied album, and a null image, which needs no arrangement at all.
    const Case cases[] = {
        {[] { media::PhotoAlbum::failNextSave(fnd::Error("ALAssetsLibraryErrorDomain", -3305)); }, photo, -3305},
        {[] { media::PhotoAlbum::setAuthorizationStatus(AuthorizationStatus::Denied); }, photo,
         media::kAssetsLibraryAccessUserDeniedError},
        {[] {}, nullptr, media::kAssetsLibraryWriteInvalidDataError},
    };
    for (const auto& c : cases) {
        // The order matters: the reset removes the previous case's denial or scripted failure, and
        // only then is the new one arranged.
        media::PhotoAlbum::resetForTesting();
        c.arrange();
        std::optional<fnd::Error> reported;
        bool called = false;
        media::imageWriteToSavedPhotosAlbum(c.image, [&](const ui::ImagePtr&, const std::optional<fnd::Error>& e) {
            called = true;
            reported = e;
        });
        loop.runUntilIdle();
        ASSERT_TRUE(called);
        // Guards the dereference below: a save that wrongly succeeded would leave the optional
        // empty.
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->code, c.code);
        EXPECT_TRUE(media::PhotoAlbum::savedFiles().empty());
    }
    // A scripted failure is used once; the next save works.
    media::PhotoAlbum::resetForTesting();
    media::PhotoAlbum::failNextSave(fnd::Error("ALAssetsLibraryErrorDomain", -3300));
    // Neither save passes a completion, so the argument is optional. The first uses up the
    // scripted failure and the second goes through.
    media::imageWriteToSavedPhotosAlbum(photo);
    media::imageWriteToSavedPhotosAlbum(photo);
    // The loop has not run since the saves, so the file must be written before the call returns;
    // it is the completion that comes later. The failed save also takes no number, as the
    // remaining file is IMG_0001.
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    EXPECT_EQ(media::MediaLog::shared().lines("album").back(), "save IMG_0001.PNG");
}

}  // namespace
