#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {

// Pixels of an image: premultiplied ARGB in native-endian 32-bit words (in
// memory on little-endian: B, G, R, A), rows packed. This is cairo's ARGB32
// layout and the platform's "32-bit little-endian, alpha first" bitmaps.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
};

// One pixel with straight (not premultiplied) components.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

enum class ImageFormat { Png, Jpeg, Gif, Unknown };

// The most pixels an image may declare: 8192 × 8192. Larger declared sizes
// are refused from the file's header, before any pixel memory is asked for.
inline constexpr std::uint64_t kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = kMaxImageSide * kMaxImageSide;

// The most pixels a decoded image holds: 4096 × 2048 (32 MiB of pixels),
// several times what the largest phone screen shows. A JPEG that declares
// more is decoded at a half, a quarter or an eighth of its size (libjpeg
// scales while it decodes), the first that fits; a PNG or GIF that declares
// more is refused from its header.
inline constexpr std::uint64_t kMaxDecodedPixels = 4096 * 2048;
// The most working memory libjpeg may take for one picture (a progressive
// JPEG keeps every coefficient of the whole picture); past it the picture
// is refused.
inline constexpr std::uint64_t kMaxJpegWorkingMemory = 64ull << 20;

// Why bytes did not decode: the format seen and the library's message.
struct ImageError {
    ImageFormat format = ImageFormat::Unknown;
    std::string message;
};

class Image;
struct ImageDecodeResult {
    std::shared_ptr<Image> image;
    std::optional<ImageError> error;
};

// An immutable picture: a pixel buffer, the scale at which its pixels map to
// points (a 40×20-pixel image at scale 2 is 20×10 points), and optional cap
// insets for stretching. Images are shared (std::shared_ptr<const Image>);
// variants (stretchable, rescaled) share the pixels.
class Image {
public:
    // imageNamed:. The name may carry an extension ("a.png", "logo.gif");
    // without one ".png" is tried, then ".jpg". At screen scale s the "@3x",
    // "@2x" file up to s is preferred, then the plain file, then any other
    // scale. Results are cached by name and screen scale. A missing name gives
    // nullptr without error; a damaged file gives nullptr and is reported on
    // stderr once.
    static std::shared_ptr<const Image> imageNamed(std::string_view name);
    static void clearNamedCache();

    // Every non-empty name imageNamed() was asked for and gave nothing for
    // (no such file in the main bundle, or a file that does not decode),
    // sorted, each once, since the last clearMissingNames(). Tests and the
    // application walk check that it stays empty; clearNamedCache() leaves
    // it alone.
    static std::vector<std::string> missingNames();
    static void clearMissingNames();

    // imageWithData: / imageWithData:scale: — PNG, JPEG or GIF (first frame).
    // Bytes declaring more than kMaxImagePixels, a PNG or GIF declaring more
    // than kMaxDecodedPixels, a PNG too short to hold the pixels it
    // declares, or bytes too large for the memory at hand give nothing
    // (decode() says why); a JPEG over kMaxDecodedPixels comes smaller.
    // Thread-safe: pictures are decoded off the main loop.
    static std::shared_ptr<const Image> imageWithData(std::string_view bytes, double scale = 1.0);
    // The same with the reason when the bytes do not decode.
    static ImageDecodeResult decode(std::string_view bytes, double scale = 1.0);
    // imageWithContentsOfFile: — "@2x" in the file name sets scale 2.
    static std::shared_ptr<const Image> imageWithContentsOfFile(const std::string& path);
    // imageWithCGImage:scale:orientation: over pixels.
    static std::shared_ptr<const Image> imageWithPixels(PixelBuffer pixels, double scale = 1.0);
    // A w×h-pixel image filled with one colour (tests and placeholders).
    static std::shared_ptr<const Image> filled(int widthPx, int heightPx, const Color& color, double scale = 1.0);

    Size size() const;  // points
    double scale() const { return scale_; }
    int pixelWidth() const { return pixels_->width; }
    int pixelHeight() const { return pixels_->height; }
    const PixelBuffer& pixels() const { return *pixels_; }
    // The pixels as shared by every variant of this image; what a store of
    // drawings made from them (a canvas's kept scaled pictures) watches.
    const std::shared_ptr<const PixelBuffer>& sharedPixels() const { return pixels_; }
    Rgba pixelAt(int x, int y) const;
    bool hasAlpha() const;

    // The name it was found under ("Home_Back_ButImage"), the file it was read
    // from, or empty; for tests and dumps.
    const std::string& name() const { return name_; }
    ImageFormat sourceFormat() const { return format_; }

    // Stretching: the caps stay, the middle stretches (renderers draw nine
    // slices). stretchableImageWithLeftCapWidth:topCapHeight: keeps a
    // one-point middle, as the platform does: right cap = width − left − 1.
    std::shared_ptr<const Image> stretchableImage(double leftCapWidth, double topCapHeight) const;
    std::shared_ptr<const Image> resizableImage(const EdgeInsets& capInsets) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isResizable() const { return resizable_; }
    double leftCapWidth() const { return capInsets_.left; }
    double topCapHeight() const { return capInsets_.top; }

    // The same pixels seen at another scale (imageWithCGImage:scale:).
    std::shared_ptr<const Image> withScale(double scale) const;
    // The picture with fewer pixels, just enough to cover pixelWidth ×
    // pixelHeight with its proportions kept, each pixel the average of those
    // it replaces; its size in points stays (the scale grows to match). What
    // a view that draws it that small needs: drawing it costs no more than
    // its pixels. The same pixels when there are no more than that already.
    // Thread-safe; it takes time in proportion to the pixels.
    std::shared_ptr<const Image> scaledDownToCover(int pixelWidth, int pixelHeight) const;

    // The image carrying its pixels resampled as a canvas draws it at
    // pixelWidth × pixelHeight device pixels at a whole-pixel place: a canvas
    // that keeps scaled pictures (Canvas::keepScaledPictures) copies them the
    // first time it draws the image there, instead of resampling it on the
    // main loop. The image as it is when a canvas would not keep it at that
    // size. Thread-safe; it takes time in proportion to the pixels, so it is
    // for a picture's decoding job.
    static std::shared_ptr<const Image> preparedForDrawing(std::shared_ptr<const Image> image, int pixelWidth,
                                                           int pixelHeight);
    // Whether preparedForDrawing would prepare the image for that size.
    static bool canPrepareForDrawing(const Image& image, int pixelWidth, int pixelHeight);
    // Those resampled pixels, when prepared for that size; else null.
    const PixelBuffer* preparedDrawing(int pixelWidth, int pixelHeight) const;
    // The bytes those pixels take (0 when none were prepared).
    std::size_t preparedDrawingBytes() const;

    // UIImagePNGRepresentation / UIImageJPEGRepresentation (quality 0…1 →
    // libjpeg 0…100). Empty optional when encoding fails.
    std::optional<std::string> pngRepresentation() const;
    std::optional<std::string> jpegRepresentation(double quality) const;

    // Drawing into the current canvas (see ImageContext.h): drawInRect:
    // stretches to the rect (nine slices when resizable); drawAtPoint: draws
    // at the image's point size. No current canvas: nothing happens.
    void drawInRect(const Rect& rect, double alpha = 1.0) const;
    void drawAtPoint(Point p) const;

    Image(std::shared_ptr<const PixelBuffer> pixels, double scale, std::string name, ImageFormat format);

private:
    struct PreparedDrawing {
        int width = 0;
        int height = 0;
        PixelBuffer pixels;
    };

    std::shared_ptr<const PixelBuffer> pixels_;
    std::shared_ptr<const PreparedDrawing> prepared_;
    double scale_ = 1;
    std::string name_;
    ImageFormat format_ = ImageFormat::Unknown;
    EdgeInsets capInsets_;
    bool resizable_ = false;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ui
