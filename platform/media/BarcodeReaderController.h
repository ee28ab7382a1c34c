#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"

namespace rt {
class Timer;
}

namespace media {

class BarcodeReaderController;

// The symbologies by ZBar's own numbers (zbar_symbol_type_t), so a setting
// names the same code in both.
enum class Symbology : int {
    None = 0,
    Ean8 = 8,
    UpcE = 9,
    Isbn10 = 10,
    UpcA = 12,
    Ean13 = 13,
    Isbn13 = 14,
    I25 = 25,
    DataBar = 34,
    DataBarExpanded = 35,
    Codabar = 38,
    Code39 = 39,
    Pdf417 = 57,
    QrCode = 64,
    Code93 = 93,
    Code128 = 128,
};

// ZBar's configuration keys (zbar_config_t), by the library's numbers.
enum class SymbolConfig : int {
    Enable = 0,
    AddCheck = 1,
    EmitCheck = 2,
    Ascii = 3,
    MinLength = 32,
    MaxLength = 33,
    XDensity = 256,
    YDensity = 257,
};

// One decoded symbol: its type and its text as the library gives it (UTF-8).
struct BarcodeSymbol {
    Symbology type = Symbology::None;
    std::string typeName;  // the library's name: "QR-Code", "EAN-13", …
    std::string data;

    bool operator==(const BarcodeSymbol&) const = default;
};

// The key under which the platform's info dictionary holds the symbols; the
// typed record below carries them as `results`.
inline constexpr std::string_view kBarcodeReaderControllerResults = "ZBarReaderControllerResults";

// What the reader hands its delegate for a frame with at least one symbol.
struct BarcodeReaderInfo {
    std::vector<BarcodeSymbol> results;  // in the library's order
    ui::ImagePtr image;                  // the frame
};

// The reader's delegate. Calls come on the main loop.
class BarcodeReaderDelegate {
public:
    virtual ~BarcodeReaderDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(BarcodeReaderController&, const BarcodeReaderInfo&) {}
    virtual void imagePickerControllerDidCancel(BarcodeReaderController&) {}
};

// The image scanner of a reader: ZBar's scanner with the settings the
// application gives (symbology, setting, value), applied in order over the
// library's defaults.
class ImageScanner {
public:
    struct Setting {
        Symbology symbology;
        SymbolConfig config;
        int value;
        bool operator==(const Setting&) const = default;
    };

    void setSymbology(Symbology symbology, SymbolConfig config, int value);
    const std::vector<Setting>& settings() const { return settings_; }

    // Decodes an 8-bit grey picture (one byte a pixel, rows packed); no
    // symbols when there is none or the size does not match the bytes.
    std::vector<BarcodeSymbol> scanGrey(int width, int height, const std::vector<std::uint8_t>& grey) const;
    std::vector<BarcodeSymbol> scanImage(const ui::Image& image) const;

private:
    std::vector<Setting> settings_;
};

// An image as 8-bit grey, composed over white (a transparent pixel reads as
// white paper).
std::vector<std::uint8_t> greyPixels(const ui::Image& image);

// The barcode library's camera reader (ZBarReaderViewController): a screen
// the application pushes or presents, showing the camera picture under the
// application's overlay. The camera is a stand-in that tests feed with
// still frames (feedFrame); each frame is scanned by ZBar with the reader's
// settings. When the application has named a sample scene's code
// (setCameraSceneText), the stand-in's picture is that scene and, while the
// reader is on screen, it takes the scene as a frame every kFrameInterval
// seconds of the main clock, as a camera held still over it would. The first frame with a symbol reports the symbols to the
// delegate on the main loop; a frame without one reports nothing, and after
// the report the reader takes no further frames (its result is given).
// Frames, settings and reports go to the media log ("reader" facility).
class BarcodeReaderController : public ui::ViewController {
public:
    static constexpr const char* kFacility = "reader";
    static constexpr double kFrameInterval = 0.5;

    static std::shared_ptr<BarcodeReaderController> create();
    ~BarcodeReaderController() override;
    std::string className() const override { return "ZBarReaderViewController"; }

    std::shared_ptr<BarcodeReaderDelegate> readerDelegate() const { return delegate_.lock(); }
    void setReaderDelegate(std::weak_ptr<BarcodeReaderDelegate> delegate) { delegate_ = std::move(delegate); }

    ImageScanner& scanner() { return scanner_; }
    const ImageScanner& scanner() const { return scanner_; }

    // The reader's own controls (the cancel and info buttons).
    bool showsZBarControls() const { return showsControls_; }
    void setShowsZBarControls(bool shows) { showsControls_ = shows; }

    // The orientations the reader turns to (an orientation mask).
    unsigned supportedOrientationsMask() const { return orientations_; }
    void setSupportedOrientationsMask(unsigned mask) { orientations_ = mask; }
    unsigned supportedInterfaceOrientations() override { return orientations_; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override;

    // The camera stand-in: one still frame reaches the scanner. True when it
    // held a symbol (the report follows on the main loop).
    bool feedFrame(const ui::ImagePtr& frame);
    // The user's cancel (the reader's own cancel control).
    void cancel();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The sample scene the camera stand-in shows, or none.
    const ui::ImagePtr& cameraScene() const { return scene_; }

protected:
    BarcodeReaderController() = default;

private:
    void stopFrames();
    ui::ImagePtr scene_;
    std::shared_ptr<rt::Timer> frames_;
    std::weak_ptr<BarcodeReaderDelegate> delegate_;
    ImageScanner scanner_;
    bool showsControls_ = true;
    unsigned orientations_ = ui::kOrientationMaskAllButUpsideDown;
    bool reported_ = false;
};

}  // namespace media
