/*
 * Turns pictures into grey bytes, scans them with ZBar and reports the first symbols found to the
 * reader's delegate. Frames come from a timer that repeats the sample scene while the reader is on
 * screen, or from direct calls to feedFrame(), and both take the same path through scanImage() and
 * scanGrey(). Once a frame holds a symbol, reported_ is set and later frames are refused. The
 * report itself is queued on the main loop.
 */
#include "platform/media/BarcodeReaderController.h"

#include <zbar.h>

#include <utility>

#include "platform/base/Guard.h"
#include "platform/media/CameraScene.h"
#include "platform/media/MediaLog.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/View.h"

namespace media {
namespace {

// The grey of a premultiplied pixel laid on white paper (ITU-R BT.601 weights).
std::uint8_t greyOnWhite(std::uint32_t argb) {
    // The colour is already multiplied by alpha, so adding the uncovered share of white completes
    // the blend. For 0x80000000, alpha is 128 and paper 127, which gives grey 127; a fully
    // transparent 0 gives 255.
    const unsigned alpha = argb >> 24;
    const unsigned paper = 255 - alpha;
    const unsigned r = ((argb >> 16) & 0xFF) + paper;
    const unsigned g = ((argb >> 8) & 0xFF) + paper;
    const unsigned b = (argb & 0xFF) + paper;
    // The weights add up to 1000, and the 500 rounds to the nearest whole grey.
    return static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

std::string describeSymbols(const std::vector<BarcodeSymbol>& symbols) {
    std::string text;
    for (const auto& symbol : symbols) {
        if (!text.empty()) text += ", ";
        text += symbol.typeName + " " + symbol.data;
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> greyPixels(const ui::Image& image) {
    const ui::PixelBuffer& buffer = image.pixels();
    std::vector<std::uint8_t> grey;
    grey.reserve(buffer.pixels.size());
    for (std::uint32_t pixel : buffer.pixels) grey.push_back(greyOnWhite(pixel));
    return grey;
}

void ImageScanner::setSymbology(Symbology symbology, SymbolConfig config, int value) {
    // Appended without replacing an earlier entry for the same symbology and setting; both are
    // applied at the next scan, in this order.
    settings_.push_back({symbology, config, value});
}

std::vector<BarcodeSymbol> ImageScanner::scanGrey(int width, int height, const std::vector<std::uint8_t>& grey) const {
    // The C++ build of zbar.h puts its C interface in namespace zbar.
    using namespace zbar;
    std::vector<BarcodeSymbol> found;
    // The library gets a bare pointer, so the size must match exactly or it would read past the
    // vector. The product is taken in size_t because it could overflow an int.
    if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return found;
    }
    // A new scanner for each scan starts from the library's defaults, so settings changed between
    // frames take effect and this method can stay const.
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    for (const Setting& setting : settings_) {
        zbar_image_scanner_set_config(scanner, static_cast<zbar_symbol_type_t>(setting.symbology),
                                      static_cast<zbar_config_t>(setting.config), setting.value);
    }
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The library reads the bytes in place; no cleanup handler, the vector owns them.
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    // Zero means no symbol and a negative value a failed scan; both return an empty list, after
    // the cleanup below.
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
             symbol = zbar_symbol_next(symbol)) {
            const zbar_symbol_type_t type = zbar_symbol_get_type(symbol);
            // Built with the explicit length so that zero bytes inside a symbol survive. The text
            // is copied because the symbols go away with the image.
            found.push_back({static_cast<Symbology>(type), zbar_get_symbol_name(type),
                             std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol))});
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

std::vector<BarcodeSymbol> ImageScanner::scanImage(const ui::Image& image) const {
    return scanGrey(image.pixelWidth(), image.pixelHeight(), greyPixels(image));
}

std::shared_ptr<BarcodeReaderController> BarcodeReaderController::create() {
    return std::shared_ptr<BarcodeReaderController>(new BarcodeReaderController());
}

bool BarcodeReaderController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) {
    // Tests the orientation's bit in the mask, so a mask of 0 refuses every orientation.
    return (orientations_ & ui::maskOf(o)) != 0;
}

void BarcodeReaderController::loadView() {
    // The camera picture: the sample scene when one is named, else black.
    const ui::Rect bounds = ui::Screen::mainScreen().bounds();
    auto view = ui::View::create(bounds);
    view->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view->setBackgroundColor(ui::Color::blackColor());
    // The scene text is read when the view loads, so a text named later does not change this
    // reader's picture.
    if (!cameraSceneText().empty()) {
        scene_ = drawCameraScene(bounds.size, ui::Screen::mainScreen().scale(), cameraSceneText());
    }
    if (scene_) {
        auto picture = ui::ImageView::create(bounds);
        picture->setName("cameraScene");
        picture->setImage(scene_);
        picture->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        view->addSubview(picture);
    }
    setView(view);
}

BarcodeReaderController::~BarcodeReaderController() { stopFrames(); }

void BarcodeReaderController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // A running timer is kept, so appearing twice does not start a second one. The first frame
    // comes one interval, 0.5 seconds, after the view appears.
    if (!scene_ || reported_ || frames_) return;
    auto weak = std::weak_ptr<BarcodeReaderController>(sharedFromThis<BarcodeReaderController>());
    frames_ = rt::Timer::scheduledTimer(kFrameInterval, rt::Repeats::Yes,
                                        base::guard(weak, [](BarcodeReaderController& self, rt::Timer&) {
                                            // The second test ends the timer when a frame fed
                                            // directly has reported in the meantime, since
                                            // feedFrame() then returns false.
                                            if (self.feedFrame(self.scene_) || self.reported_) self.stopFrames();
                                        }));
}

void BarcodeReaderController::viewWillDisappear(bool animated) {
    // Without a report, the next viewDidAppear() starts the frames again.
    stopFrames();
    ui::ViewController::viewWillDisappear(animated);
}

void BarcodeReaderController::stopFrames() {
    if (frames_) frames_->invalidate();
    frames_.reset();
}

bool BarcodeReaderController::feedFrame(const ui::ImagePtr& frame) {
    if (!frame || reported_) return false;
    std::vector<BarcodeSymbol> symbols = scanner_.scanImage(*frame);
    MediaLog::shared().record(kFacility, "frame", symbols.empty() ? "no symbol" : describeSymbols(symbols));
    if (symbols.empty()) return false;
    // Set now and not on delivery, so a frame that arrives before the queued report runs cannot
    // cause a second one.
    reported_ = true;
    BarcodeReaderInfo info{std::move(symbols), frame};
    auto weak = std::weak_ptr<BarcodeReaderController>(sharedFromThis<BarcodeReaderController>());
    rt::DispatchQueue::main()->async(base::guard(weak, [info = std::move(info)](BarcodeReaderController& self) {
        // The delegate is looked up on delivery, so one set or released since the scan is taken
        // into account.
        if (auto delegate = self.readerDelegate()) delegate->didFinishPickingMediaWithInfo(self, info);
    }));
    return true;
}

// Calls the delegate directly, before returning, unlike the queued report. It leaves the frame
// timer alone; that stops when the view disappears or the reader is destroyed.
void BarcodeReaderController::cancel() {
    MediaLog::shared().record(kFacility, "cancel");
    if (auto delegate = readerDelegate()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace media
