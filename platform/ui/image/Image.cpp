/*
 * Loads, caches, converts and draws bitmap images whose pixels are premultiplied and shared
 * between copies. A named lookup goes from the cache to a list of candidate file names in the main
 * bundle, then through the codec, and a success is stored under name and screen scale. The methods
 * that derive an image copy the object and change the copy, so the original stays as it was. An
 * image can also carry one resampled version for a particular pixel size, which preparedForDrawing
 * builds and preparedDrawing looks up.
 */
#include "platform/ui/image/Image.h"

#include "platform/ui/internal/ScaledPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/internal/ImageCodec.h"

namespace ui {

namespace {

// The mutex guards both containers, and each function that touches them holds it. The scale is
// part of the key because the same name may resolve to another file on another screen.
struct NamedCache {
    std::mutex mutex;
    std::map<std::pair<std::string, double>, ImagePtr> images;
    std::set<std::string> missing;
};

NamedCache& namedCache() {
    static NamedCache cache;
    return cache;
}

std::optional<std::string> readFile(const std::string& path) {
    auto data = fnd::dataWithContentsOfFile(path);
    // An unreadable file gives nullopt, while an empty one gives an empty string that goes on to
    // the decoder.
    if (!data) {
        return std::nullopt;
    }
    return std::string(data->begin(), data->end());
}

struct Candidate {
    std::string file;
    double scale;
};

// File names to try for a name at a screen scale, best first.
std::vector<Candidate> candidatesFor(std::string_view name, double screenScale) {
    std::string base(name);
    std::vector<std::string> extensions;
    auto dot = base.rfind('.');
    // A dot followed later by a slash belongs to a folder name, and a trailing dot has nothing
    // after it; neither counts as an extension.
    if (dot != std::string::npos && dot + 1 < base.size() && base.find('/', dot) == std::string::npos) {
        extensions.push_back(base.substr(dot));
        base.resize(dot);
    } else {
        extensions = {".png", ".jpg"};
    }
    std::vector<double> scales;
    for (int s = static_cast<int>(std::round(screenScale)); s >= 1; --s) {
        scales.push_back(s);
    }
    for (int s = static_cast<int>(std::round(screenScale)) + 1; s <= 3; ++s) {
        scales.push_back(s);
    }
    std::vector<Candidate> out;
    for (const std::string& ext : extensions) {
        for (double s : scales) {
            std::string suffix = s == 1 ? "" : "@" + std::to_string(static_cast<int>(s)) + "x";
            out.push_back({base + suffix + ext, s});
        }
    }
    return out;
}

ImagePtr loadNamed(std::string_view name, double screenScale) {
    auto bundle = fnd::Bundle::mainBundle();
    if (!bundle || name.empty()) {
        return nullptr;
    }
    for (const Candidate& c : candidatesFor(name, screenScale)) {
        auto path = bundle->pathForResource(c.file);
        if (!path) {
            continue;
        }
        auto bytes = readFile(*path);
        if (!bytes) {
            continue;
        }
        ImageDecodeResult result = Image::decode(*bytes, c.scale);
        // A file that exists but does not decode ends the search; the remaining candidates are not
        // tried. The error can be read here because decode fills it in whenever the image is null.
        if (!result.image) {
            std::fprintf(stderr, "ui::Image: %s: %s\n", path->c_str(), result.error->message.c_str());
            return nullptr;
        }
        // decode leaves the name empty, so the image is built again to carry the requested one.
        auto named = std::make_shared<Image>(std::make_shared<PixelBuffer>(result.image->pixels()), c.scale,
                                             std::string(name), result.image->sourceFormat());
        return named;
    }
    return nullptr;
}

}  // namespace

// A scale that is not positive becomes 1, because size() divides by it.
Image::Image(std::shared_ptr<const PixelBuffer> pixels, double scale, std::string name, ImageFormat format)
    : pixels_(std::move(pixels)), scale_(scale > 0 ? scale : 1), name_(std::move(name)), format_(format) {}

ImagePtr Image::imageNamed(std::string_view name) {
    double scale = Screen::mainScreen().scale();
    NamedCache& cache = namedCache();
    // Held during loading as well, so two threads asking for the same name do not both decode it.
    // The mutex is not recursive: nothing called from loadNamed may come back to imageNamed.
    std::lock_guard lock(cache.mutex);
    auto key = std::make_pair(std::string(name), scale);
    auto it = cache.images.find(key);
    if (it != cache.images.end()) {
        return it->second;
    }
    ImagePtr image = loadNamed(name, scale);
    if (image) {
        cache.images.emplace(key, image);
    } else if (!name.empty()) {
        // A failure is recorded for missingNames but not cached as a result, so the next call
        // searches the bundle again.
        cache.missing.emplace(name);
    }
    return image;
}

void Image::clearNamedCache() {
    NamedCache& cache = namedCache();
    std::lock_guard lock(cache.mutex);
    cache.images.clear();
}

std::vector<std::string> Image::missingNames() {
    NamedCache& cache = namedCache();
    std::lock_guard lock(cache.mutex);
    return {cache.missing.begin(), cache.missing.end()};
}

void Image::clearMissingNames() {
    NamedCache& cache = namedCache();
    std::lock_guard lock(cache.mutex);
    cache.missing.clear();
}

ImageDecodeResult Image::decode(std::string_view bytes, double scale) {
    ImageFormat format = codec::sniff(bytes);
    auto decoded = codec::decode(bytes);
    // Either the image or the error is set, not both; loadNamed relies on this.
    if (auto* error = std::get_if<ImageError>(&decoded)) {
        return {nullptr, *error};
    }
    auto pixels = std::make_shared<PixelBuffer>(std::move(std::get<PixelBuffer>(decoded)));
    return {std::make_shared<Image>(std::move(pixels), scale, std::string(), format), std::nullopt};
}

// The error text is dropped; callers that need the reason must use decode.
ImagePtr Image::imageWithData(std::string_view bytes, double scale) { return decode(bytes, scale).image; }

ImagePtr Image::imageWithContentsOfFile(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) {
        return nullptr;
    }
    // The marker is looked for anywhere in the path, and @3x is tested before @2x. Without either
    // the scale is 1.
    double scale = path.find("@3x") != std::string::npos ? 3 : path.find("@2x") != std::string::npos ? 2 : 1;
    ImageDecodeResult result = decode(*bytes, scale);
    if (!result.image) {
        return nullptr;
    }
    return std::make_shared<Image>(std::make_shared<PixelBuffer>(result.image->pixels()), scale, path,
                                   result.image->sourceFormat());
}

ImagePtr Image::imageWithPixels(PixelBuffer pixels, double scale) {
    return std::make_shared<Image>(std::make_shared<PixelBuffer>(std::move(pixels)), scale, std::string(),
                                   ImageFormat::Unknown);
}

ImagePtr Image::filled(int w, int h, const Color& color, double scale) {
    PixelBuffer buffer(w, h);
    // The buffer holds premultiplied pixels, so the colour is converted once and then repeated.
    std::fill(buffer.pixels.begin(), buffer.pixels.end(),
              codec::premultiply(color.red255(), color.green255(), color.blue255(), color.alpha255()));
    return imageWithPixels(std::move(buffer), scale);
}

// In points: 200 pixels at scale 2 are 100 points wide.
Size Image::size() const { return Size(pixels_->width / scale_, pixels_->height / scale_); }

Rgba Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_->width || y >= pixels_->height) {
        return {};
    }
    // Undoes the premultiplication, so callers get plain colour values. The index is widened
    // before multiplying so that a large image does not overflow int.
    return codec::unpremultiply(pixels_->pixels[static_cast<std::size_t>(y) * pixels_->width + x]);
}

bool Image::hasAlpha() const {
    for (std::uint32_t p : pixels_->pixels) {
        // Alpha is the top byte. The scan stops at the first pixel that is not opaque, so a fully
        // opaque image costs a full pass.
        if ((p >> 24) != 0xFF) {
            return true;
        }
    }
    return false;
}

ImagePtr Image::stretchableImage(double leftCapWidth, double topCapHeight) const {
    auto copy = std::make_shared<Image>(*this);
    Size s = size();
    // Leaves a single point to stretch between the caps: a width of 21 with a left cap of 10 gives
    // a right cap of 10. A cap of 0 sets no cap on the opposite side either, and the maximum keeps
    // an oversized cap from going negative.
    double right = leftCapWidth > 0 ? std::max(0.0, s.width - leftCapWidth - 1) : 0;
    double bottom = topCapHeight > 0 ? std::max(0.0, s.height - topCapHeight - 1) : 0;
    copy->capInsets_ = EdgeInsets(topCapHeight, leftCapWidth, bottom, right);
    copy->resizable_ = true;
    return copy;
}

ImagePtr Image::resizableImage(const EdgeInsets& capInsets) const {
    auto copy = std::make_shared<Image>(*this);
    copy->capInsets_ = capInsets;
    copy->resizable_ = true;
    return copy;
}

ImagePtr Image::withScale(double scale) const {
    auto copy = std::make_shared<Image>(*this);
    copy->scale_ = scale > 0 ? scale : 1;
    return copy;
}

std::shared_ptr<const Image> Image::scaledDownToCover(int pixelWidth, int pixelHeight) const {
    // The larger ratio is used so that both sides cover the target. For 400 by 200 pixels and a
    // target of 100 by 100 the ratios are 0.25 and 0.5, giving 200 by 100.
    const double factor = std::max(static_cast<double>(pixelWidth) / pixels_->width,
                                   static_cast<double>(pixelHeight) / pixels_->height);
    // Images are not enlarged; a target that is empty or needs no reduction returns a plain copy.
    if (pixelWidth <= 0 || pixelHeight <= 0 || factor >= 1) return std::make_shared<Image>(*this);
    const int width = std::max(1, static_cast<int>(std::ceil(pixels_->width * factor)));
    const int height = std::max(1, static_cast<int>(std::ceil(pixels_->height * factor)));
    auto smaller = std::make_shared<Image>(*this);
    smaller->pixels_ = std::make_shared<PixelBuffer>(codec::downscale(*pixels_, width, height));
    // The copied drawing was made from the larger pixels, so it is dropped.
    smaller->prepared_.reset();
    // Scaling by the same ratio keeps the width in points: 400 pixels at scale 2 become 200 at
    // scale 1, both 200 points.
    smaller->scale_ = scale_ * width / pixels_->width;
    return smaller;
}

std::optional<std::string> Image::pngRepresentation() const { return codec::encodePng(*pixels_); }

std::optional<std::string> Image::jpegRepresentation(double quality) const {
    // Quality is clamped to 0 through 1 and mapped to a whole percentage, so 0.85 becomes 85 and 3
    // becomes 100.
    return codec::encodeJpeg(*pixels_, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
}

void Image::drawInRect(const Rect& rect, double alpha) const {
    // Without a current context, nothing is drawn.
    if (Canvas* canvas = currentContext()) {
        canvas->drawImage(*this, rect, alpha);
    }
}

void Image::drawAtPoint(Point p) const { drawInRect(Rect(p, size())); }

std::shared_ptr<const Image> Image::preparedForDrawing(std::shared_ptr<const Image> image, int pixelWidth,
                                                      int pixelHeight) {
    if (!image || !canPrepareForDrawing(*image, pixelWidth, pixelHeight)) return image;
    // Already prepared for this exact size, so the same object is returned and no work is
    // repeated.
    if (image->preparedDrawing(pixelWidth, pixelHeight)) return image;
    auto prepared = std::make_shared<Image>(*image);
    // Only the copy receives the drawing, and it replaces one made for another size, so an image
    // holds at most one.
    prepared->prepared_ = std::make_shared<const PreparedDrawing>(PreparedDrawing{
        pixelWidth, pixelHeight, detail::resampledForDrawing(*image, pixelWidth, pixelHeight, CAIRO_FILTER_GOOD)});
    return prepared;
}

bool Image::canPrepareForDrawing(const Image& image, int pixelWidth, int pixelHeight) {
    return detail::keepsResampled(image, pixelWidth, pixelHeight);
}

std::size_t Image::preparedDrawingBytes() const {
    return prepared_ ? prepared_->pixels.pixels.size() * sizeof(std::uint32_t) : 0;
}

const PixelBuffer* Image::preparedDrawing(int pixelWidth, int pixelHeight) const {
    // Only an exact size match counts. The pointer returned below refers to memory owned by
    // prepared_, so the caller must keep the image alive while using it.
    if (!prepared_ || prepared_->width != pixelWidth || prepared_->height != pixelHeight) return nullptr;
    return &prepared_->pixels;
}

}  // namespace ui
