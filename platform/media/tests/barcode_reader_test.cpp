// The barcode reader: ZBar decoding of drawn codes, the reader's settings,
// its one report per reader on the main loop, and the camera's torch and
// flash under the configuration lock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/BarcodeReaderController.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/MediaLog.h"
#include "platform/media/testing/BarcodeImages.h"
#include "platform/testing/MainLoop.h"

namespace {

using media::BarcodeReaderController;
using media::BarcodeSymbol;
using media::Symbology;
using Lines = std::vector<std::string>;

// Keeps one entry for each report, itself the list of symbols in it, so a test can tell a second
// report from a second symbol in the same one.
class ReaderRecorder : public media::BarcodeReaderDelegate {
public:
    void didFinishPickingMediaWithInfo(BarcodeReaderController&, const media::BarcodeReaderInfo& info) override {
        reports.push_back(info.results);
    }
    void imagePickerControllerDidCancel(BarcodeReaderController&) override { ++cancels; }

    std::vector<std::vector<BarcodeSymbol>> reports;
    int cancels = 0;
};

// Camera state and log are shared by the process and cleared around each test: the torch test
// starts from a device without flash, and the log checks start from an empty log. Reports to the
// delegate are posted to the loop and arrive only when a test turns it.
class BarcodeReaderTest : public ::testing::Test {
protected:
    BarcodeReaderTest() { resetAll(); }
    ~BarcodeReaderTest() override { resetAll(); }
    static void resetAll() {
        media::CaptureDevice::resetForTesting();
        media::MediaLog::shared().clear();
    }

    testkit::MainLoop loop;
};

TEST_F(BarcodeReaderTest, qr_codes_decode_to_their_text_including_chinese_utf8) {
    const std::vector<std::string> texts = {
        "MECARD:N:张三;TEL:13812345678;;", "smsto:10086:a:b:c", "http://example.test/a?b=1", "二维码扫描测试"};
    // One scanner reads all the images in turn. Exactly one symbol each time shows that nothing is
    // carried over from the image before.
    media::ImageScanner scanner;
    for (const auto& text : texts) {
        auto image = media::testing::qrCodeImage(text);
        ASSERT_TRUE(image) << text;
        const auto symbols = scanner.scanImage(*image);
        ASSERT_EQ(symbols.size(), 1u) << text;
        EXPECT_EQ(symbols[0].type, Symbology::QrCode);
        EXPECT_EQ(symbols[0].typeName, "QR-Code");
        EXPECT_EQ(symbols[0].data, text);
    }
}

TEST_F(BarcodeReaderTest, a_setting_turns_interleaved_2_of_5_off_and_leaves_ean13_on) {
    // Interleaved 2 of 5 encodes digits in pairs, hence a text of eight digits.
    const auto i25 = media::testing::interleaved2of5Image("12345670");
    // Twelve digits go in and thirteen come out, the last being the check digit. The digits in odd
    // places add up to 26 and those in even places to 34; 26 + 3 × 34 = 128, and 2 more make 130,
    // a multiple of ten. So the symbol reads 6901234567892.
    const auto ean = media::testing::ean13Image("690123456789");

    media::ImageScanner defaults;
    const auto plainI25 = defaults.scanImage(*i25);
    ASSERT_EQ(plainI25.size(), 1u);  // the library's default decodes it
    EXPECT_EQ(plainI25[0].type, Symbology::I25);
    EXPECT_EQ(plainI25[0].data, "12345670");

    media::ImageScanner reader;
    // Enable with the value 0 switches this one symbology off. It is set on a second scanner, so
    // the first one's result stands for the defaults.
    reader.setSymbology(Symbology::I25, media::SymbolConfig::Enable, 0);
    EXPECT_TRUE(reader.scanImage(*i25).empty());
    const auto symbols = reader.scanImage(*ean);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].type, Symbology::Ean13);
    EXPECT_EQ(symbols[0].data, "6901234567892");
}

TEST_F(BarcodeReaderTest, pixels_that_do_not_match_the_size_and_blank_frames_give_no_symbols) {
    media::ImageScanner scanner;
    // A 10 × 10 frame needs 100 grey bytes and gets 99. The empty frame below matches its size but
    // has nothing to scan. Both give an empty result, not an error.
    EXPECT_TRUE(scanner.scanGrey(10, 10, std::vector<std::uint8_t>(99, 255)).empty());
    EXPECT_TRUE(scanner.scanGrey(0, 0, {}).empty());
    EXPECT_TRUE(scanner.scanImage(*ui::Image::filled(64, 64, ui::Color::whiteColor())).empty());
}

TEST_F(BarcodeReaderTest, the_first_frame_with_a_symbol_reports_once_on_the_main_loop) {
    auto reader = BarcodeReaderController::create();
    auto recorder = std::make_shared<ReaderRecorder>();
    reader->setReaderDelegate(recorder);

    EXPECT_FALSE(reader->feedFrame(ui::Image::filled(80, 80, ui::Color::whiteColor())));
    // True means that this frame supplied the report. From then on the reader takes no more
    // frames: the next one is refused although it holds a code, and although the first report has
    // not been delivered yet.
    EXPECT_TRUE(reader->feedFrame(media::testing::qrCodeImage("first")));
    EXPECT_TRUE(recorder->reports.empty());  // not before the main loop turns
    EXPECT_FALSE(reader->feedFrame(media::testing::qrCodeImage("second")));
    loop.settle();

    // The sizes are asserted before the elements are read, as a missing report would otherwise be
    // indexed out of range.
    ASSERT_EQ(recorder->reports.size(), 1u);
    ASSERT_EQ(recorder->reports[0].size(), 1u);
    EXPECT_EQ(recorder->reports[0][0].data, "first");
    // Three frames were fed but only two are logged: the one refused after the report leaves no
    // line.
    EXPECT_EQ(media::MediaLog::shared().lines("reader"), (Lines{"frame no symbol", "frame QR-Code first"}));

    // A cancel still reaches the delegate after the report, and directly, without a turn of the
    // loop.
    reader->cancel();
    EXPECT_EQ(recorder->cancels, 1);
}

TEST_F(BarcodeReaderTest, a_report_for_a_reader_that_has_gone_is_dropped) {
    auto recorder = std::make_shared<ReaderRecorder>();
    {
        // The block ends the reader's life after its report was posted and before the loop turns.
        // The recorder lives on outside it, so an empty list means the report was dropped because
        // the reader had gone, not because its delegate had.
        auto reader = BarcodeReaderController::create();
        reader->setReaderDelegate(recorder);
        EXPECT_TRUE(reader->feedFrame(media::testing::qrCodeImage("late")));
    }
    loop.settle();
    EXPECT_TRUE(recorder->reports.empty());
}

TEST_F(BarcodeReaderTest, torch_and_flash_change_only_under_the_lock_on_a_device_that_has_them) {
    EXPECT_EQ(media::CaptureDevice::defaultDeviceWithMediaType(media::kMediaTypeAudio), nullptr);
    auto camera = media::CaptureDevice::defaultDeviceWithMediaType(media::kMediaTypeVideo);
    ASSERT_TRUE(camera);

    // No flash on this device: even locked nothing changes.
    camera->lockForConfiguration();
    // The lock is held here, so the refusal comes from the missing flash alone. The torch depends
    // on the same availability setting as the flash.
    EXPECT_FALSE(camera->setTorchMode(media::TorchMode::On));
    camera->unlockForConfiguration();

    // Set on the class after `camera` was obtained, and it takes effect on that same device.
    media::CaptureDevice::setFlashAvailable(true);
    EXPECT_FALSE(camera->setFlashMode(media::FlashMode::On));  // not locked
    camera->lockForConfiguration();
    EXPECT_TRUE(camera->isLockedForConfiguration());
    EXPECT_TRUE(camera->setTorchMode(media::TorchMode::On));
    EXPECT_TRUE(camera->setFlashMode(media::FlashMode::On));
    camera->unlockForConfiguration();
    // Both modes stay set after the lock is released.
    EXPECT_EQ(camera->torchMode(), media::TorchMode::On);
    EXPECT_EQ(camera->flashMode(), media::FlashMode::On);

    // Refused changes are logged as well, marked "refused", so the list shows every attempt in
    // order, first without a flash, then without the lock, then with both.
    EXPECT_EQ(media::MediaLog::shared().lines("camera"),
              (Lines{"lockForConfiguration", "setTorchMode on refused", "unlockForConfiguration",
                     "setFlashMode on refused", "lockForConfiguration", "setTorchMode on", "setFlashMode on",
                     "unlockForConfiguration"}));
}

}  // namespace
