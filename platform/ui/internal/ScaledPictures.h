#pragma once

#include <cairo.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "platform/ui/image/Image.h"

namespace ui::detail {

// Whether a canvas that keeps scaled pictures keeps this image drawn at
// width × height device pixels: not resizable, another size than its
// pixels, by a step from one drawn pixel to the next that pixman holds
// exactly in its 16.16 fixed point (1.5 or 2.5 source pixels a drawn one:
// then where the picture is drawn does not change how it samples its
// pixels), whatever the size in bytes.
bool keepsResampled(const Image& image, int width, int height);
// The image's pixels resampled to width × height as the canvas draws them
// at the origin of a canvas that size. Thread-safe.
PixelBuffer resampledForDrawing(const Image& image, int width, int height, cairo_filter_t filter);

// Pictures as a canvas drew them scaled, kept between frames: a picture
// scrolling with its row is drawn at the same size frame after frame, and
// resampling it to that size (a filter over every source pixel) costs many
// times what copying the resampled pixels does. Each kept picture is the
// image's pixels resampled to a size in device pixels with a filter, made
// exactly as the canvas draws the image at that size at a whole-pixel
// place, so drawing the kept pixels there gives the same pixels.
//
// Kept pictures are found by the image's pixel buffer (watched, not held:
// a buffer that is gone is never mistaken for one made later at the same
// address), the size and the filter; a picture drawn at another size or
// with other pixels is a new entry. At most `byteLimit` bytes of pixels are
// kept, the least recently drawn dropped first; a picture larger than that
// is not kept. Main thread, like the canvas.
class ScaledPictures {
public:
    explicit ScaledPictures(std::size_t byteLimit) : byteLimit_(byteLimit) {}
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    // Whether a picture of width × height pixels can be kept at all.
    bool fits(int width, int height) const;
    // The kept picture of the image at width × height pixels made with
    // `filter`, or nullptr. Valid until the next keep().
    cairo_surface_t* find(const Image& image, int width, int height, cairo_filter_t filter);
    // Keeps `surface` (an image surface of width × height pixels, which the
    // store takes over) as that picture, dropping the least recently drawn
    // ones past the limit.
    void keep(const Image& image, int width, int height, cairo_filter_t filter, cairo_surface_t* surface);

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return kept_.size(); }

private:
    using Key = std::tuple<const PixelBuffer*, int, int, int>;
    struct Kept {
        Key key;
        std::weak_ptr<const PixelBuffer> source;
        cairo_surface_t* surface;
        std::size_t bytes;
    };

    void drop(std::list<Kept>::iterator kept);

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::list<Kept> kept_;  // most recently drawn first
    std::map<Key, std::list<Kept>::iterator> byKey_;
};

}  // namespace ui::detail
