#pragma once

// The fixture of posting, editing and the user's own tip-offs: the detail's
// fixture with a signed-in user (id "7", nickname "小张"), the form's
// artwork, the picker, the exporter and the media log reset, numbered
// photo-upload replies, and helpers that pick photos and movies, wait for
// uploads and read the JSON bodies the backend was sent.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/disclose/posting/DiscloseFormViewController.h"
#include "backend/Multipart.h"
#include "detail_fixture.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaLog.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/views/Label.h"

namespace disclose_test {

class FormTest : public DetailTest {
protected:
    static constexpr const char* kUploadPath = "/disclosure/main/uploadimage";
    static constexpr const char* kCreatePath = "/disclosure/main/create";
    static constexpr const char* kUpdatePath = "/disclosure/main/update";
    static constexpr const char* kPhotoHost = "http://api.quvimarsk.test/upload/";

    void SetUp() override {
        DetailTest::SetUp();
        ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}, {"nickname", "小张"}}));
        // Photo uploads answer "…/p1.jpg", "…/p2.jpg", … in the order they come.
        server.handle("host.new", "POST", kUploadPath, [this](const backend::RecordedRequest&) {
            return envelopeReply(R"({"imgfile":")" + std::string(kPhotoHost) + "p" + std::to_string(++uploads) +
                                 R"(.jpg"})");
        });
    }

    void resetState() override {
        DetailTest::resetState();
        media::ImagePickerController::resetForTesting();
        media::AssetExportSession::resetForTesting();
        media::MediaLog::shared().clear();
    }

    // The form as the root of a stack over a plain first screen, so that a
    // successful send has somewhere to pop to.
    template <class Screen>
    std::shared_ptr<Screen> openForm(const std::shared_ptr<Screen>& screen) {
        root = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, ui::Animated::No);
        settle();
        return screen;
    }

    // The picture the user picks from the album goes through the sheet and
    // the picker; waits for its upload.
    void pickPhoto(DiscloseFormViewController& screen, const ui::ImagePtr& picture) {
        screen.selectImageButton();
        ASSERT_TRUE(ui::AlertDriver::tapButton(DiscloseFormViewController::kAlbumChoice));
        auto picker = presentedPicker();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(picture));
        waitForPhoto(screen);
    }

    // The picker the form presented (over its navigation stack), once it is up.
    std::shared_ptr<media::ImagePickerController> presentedPicker() {
        settleTransitions();
        return std::dynamic_pointer_cast<media::ImagePickerController>(navigation->presentedViewController());
    }

    void waitForPhoto(DiscloseFormViewController& screen) {
        ASSERT_TRUE(loop.runUntil([&] { return !screen.photoUploading(); }));
        settleTransitions();
    }

    static ui::ImagePtr picture(int width, int height) {
        return ui::Image::imageWithPixels(kit_test::solidPixels(width, height, argb(200, 120, 60)));
    }

    // The JSON bodies sent to a path, as name → value in the order sent.
    std::vector<base::Dictionary> bodiesFor(const std::string& path) const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : requestsFor(path)) {
            auto body = base::json::parse(request.body);
            bodies.push_back(body && body->asDictionary() ? *body->asDictionary() : base::Dictionary());
        }
        return bodies;
    }

    // The pixel size of each photo uploaded, in order.
    std::vector<ui::Size> uploadedPhotoSizes() const {
        std::vector<ui::Size> sizes;
        for (const auto& request : requestsFor(kUploadPath)) {
            auto parts = request.multipartParts();
            const backend::MultipartPart* file = parts ? backend::findPart(*parts, "imgfile") : nullptr;
            auto image = file ? ui::Image::imageWithData(file->data) : nullptr;
            sizes.push_back(image ? image->size() : ui::Size());
        }
        return sizes;
    }

    // The messages of the alerts over the key window, oldest first.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<QVAlertView>(view)) {
                messages.push_back(alert->messageLabel() ? alert->messageLabel()->text() : std::string());
            }
        }
        return messages;
    }

    std::string photoAddress(int n) const { return std::string(kPhotoHost) + "p" + std::to_string(n) + ".jpg"; }

    std::shared_ptr<ui::ViewController> root;
    std::atomic<int> uploads{0};
};

}  // namespace disclose_test
