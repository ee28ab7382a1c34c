/*
 * Turns PNG, JPEG and GIF bytes into premultiplied ARGB pixel buffers, and writes such buffers
 * back out as PNG or JPEG. Decoding picks a library by the leading bytes alone, checks the
 * declared size before allocating the pixel buffer, and converts the library's rows word by word
 * through premultiply(). Failures come back as an ImageError carrying the library's message;
 * running out of memory is turned into one at the top of decode(). libjpeg reports fatal errors by
 * longjmp, so its calls sit in raw helpers holding only C data, with C++ wrappers around them. No
 * state is kept between calls.
 */
#include "platform/ui/image/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace ui::codec {

// Adding 127 before dividing by 255 rounds to the nearest value: 201 at alpha 128 is 25728 / 255 =
// 100.9 and gives 101. Alpha 255 returns each component unchanged, and no component can come out
// above the alpha.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Reverses premultiply() as far as 8 bits allow: 101 at alpha 128 is (25755 + 64) / 128 and gives
// 201 again. Low alphas lose detail, since at alpha 1 a component can only be 0 or 255.
Rgba unpremultiply(std::uint32_t argb) {
    std::uint8_t a = argb >> 24;
    // At alpha 0 the colour cannot be recovered, and the division below would be by zero.
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // The clamp matters for words whose component exceeds their alpha, which would otherwise wrap
    // when narrowed to 8 bits.
    auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un((argb >> 16) & 0xFF), un((argb >> 8) & 0xFF), un(argb & 0xFF), a};
}

// Each length test comes before the bytes are read, so short or empty input falls through to
// Unknown. A match proves only the signature; the rest may still fail to decode.
ImageFormat sniff(std::string_view b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        return ImageFormat::Png;
    }
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
        static_cast<unsigned char>(b[2]) == 0xFF) {
        return ImageFormat::Jpeg;
    }
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) {
        return ImageFormat::Gif;
    }
    return ImageFormat::Unknown;
}

namespace {

// Bounds the area, not each side: 16384 × 4096 passes because it equals 8192 × 8192. The 64-bit
// parameters keep the product of two 32-bit sizes from overflowing.
bool withinLimit(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= kMaxImagePixels;
}

std::string sizeRefusal(std::string_view format, std::uint64_t width, std::uint64_t height) {
    return std::string(format) + ": " + std::to_string(width) + " × " + std::to_string(height) +
           " pixels, more than the " + std::to_string(kMaxImageSide) + " × " + std::to_string(kMaxImageSide) +
           " allowed";
}

// Uses libpng's simplified API: begin reads the header, which settles the size check, and finish
// decodes the pixels. Between the two, libpng holds memory that each early exit has to release
// with png_image_free().
std::variant<PixelBuffer, ImageError> decodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return ImageError{ImageFormat::Png, std::string("PNG: ") + image.message};
    }
    if (!withinLimit(image.width, image.height)) {
        png_image_free(&image);
        return ImageError{ImageFormat::Png, sizeRefusal("PNG", image.width, image.height)};
    }
    // Set between begin and finish, this makes libpng convert palette, grey and 16-bit sources to
    // four 8-bit straight components, the layout the loop below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba;
    // png_image has no destructor, so its memory is released by hand before the exception goes on
    // to decode(), which reports it.
    try {
        rgba.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        throw;
    }
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string message = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return ImageError{ImageFormat::Png, message};
    }
    // A successful finish has already released libpng's memory, so an allocation failure here
    // leaves nothing to free.
    PixelBuffer out(static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        out.pixels[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    return out;
}

// Extends libjpeg's error manager. mgr has to stay the first member, because jpegErrorExit() gets
// a pointer to it and casts that to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return. The text is formatted before the jump, while the
// library's error state is intact, and is kept in the struct that belongs to the frame being
// jumped to.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace messages that would otherwise go to stderr. libjpeg carries on after a
// warning, so a picture with recoverable damage still decodes.
void jpegSilence(j_common_ptr, int) {}

// Only plain C data lives in this frame, so the longjmp of an error skips no
// destructor; the buffer is malloc'ed and freed on both paths. The declared
// size is checked before anything is decoded: *width and *height are set and
// false returned with an empty message when it is too large.
bool decodeJpegRaw(const unsigned char* data, unsigned long size, unsigned char** rgb, int* width, int* height,
                   char* message) {
    jpeg_decompress_struct info;
    JpegError err;
    // The error manager is installed before the decompressor is created, since creating it can
    // already report an error.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    *rgb = nullptr;
    // Returns 0 when set up and 1 when jpegErrorExit() jumps back. *rgb was nulled beforehand, so
    // the free is harmless when the failure comes before the allocation.
    if (setjmp(err.jump)) {
        std::free(*rgb);
        *rgb = nullptr;
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (!withinLimit(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        // The empty message is the signal by which decodeJpeg() tells a size refusal from a
        // library error; the size is already in *width and *height.
        message[0] = '\0';
        return false;
    }
    // Must come after the header is read, which sets a default, and before decompression starts.
    // Greyscale and YCbCr sources then both arrive as three bytes a pixel, as the stride assumes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    *rgb = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (*rgb == nullptr) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "not enough memory for the pixels");
        return false;
    }
    // jpeg_read_scanlines() advances output_scanline itself, which both ends the loop and places
    // the next row.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = *rgb + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::variant<PixelBuffer, ImageError> decodeJpeg(std::string_view bytes) {
    unsigned char* rgb = nullptr;
    int w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decodeJpegRaw(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &rgb, &w, &h, message)) {
        if (message[0] == '\0') return ImageError{ImageFormat::Jpeg, sizeRefusal("JPEG", w, h)};
        return ImageError{ImageFormat::Jpeg, std::string("JPEG: ") + message};
    }
    // Takes ownership before PixelBuffer is allocated, so the malloc'ed rows are freed even if
    // that allocation throws.
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(rgb, &std::free);
    PixelBuffer out(w, h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        out.pixels[i] = premultiply(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255);
    }
    return out;
}

// The read position over the caller's bytes, handed to giflib as user data; it does not own them.
struct GifSource {
    std::string_view bytes;
    std::size_t offset = 0;
};

// giflib's read callback. At the end of the bytes it returns fewer than asked for, down to 0,
// which giflib takes as a read failure.
int gifRead(GifFileType* gif, GifByteType* buffer, int length) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), src->bytes.size() - src->offset);
    std::memcpy(buffer, src->bytes.data() + src->offset, n);
    src->offset += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// GifErrorString() gives null for a code it does not know, and then the caller's wording is used.
ImageError gifError(const GifFileType& gif, const char* otherwise) {
    const char* text = GifErrorString(gif.Error);
    return ImageError{ImageFormat::Gif, std::string("GIF: ") + (text ? text : otherwise)};
}

// The rows of a frame in the order they are stored: interlaced frames hold
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> storedRowOrder(int height, bool interlaced) {
    // For an interlaced height of 10 the result is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9: each row once,
    // with passes that start beyond the height adding nothing.
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    }
    return rows;
}

// Paints the first frame, row by row as it is read, onto the screen-sized
// canvas; nothing of a later frame is read.
std::variant<PixelBuffer, ImageError> readFirstFrame(GifFileType& gif, const GraphicsControlBlock& control) {
    const GifImageDesc& d = gif.Image;
    // The frame has its own size, separate from the screen size checked in decodeGif(), and it
    // sets the line buffer and the number of rows read.
    if (!withinLimit(static_cast<std::uint64_t>(d.Width), static_cast<std::uint64_t>(d.Height))) {
        return ImageError{ImageFormat::Gif, sizeRefusal("GIF", d.Width, d.Height)};
    }
    // A frame's own colour table takes precedence over the global one. With neither, map is null
    // and no pixel is painted.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif.SColorMap;
    // Starts as all zeros, fully transparent, so whatever the frame does not cover or skips as
    // transparent stays clear.
    PixelBuffer out(gif.SWidth, gif.SHeight);
    std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
    for (int row : storedRowOrder(d.Height, d.Interlace)) {
        // Read even when the row lies off the canvas, because the compressed rows come in sequence
        // and skipping one would shift those after it.
        if (DGifGetLine(&gif, line.data(), d.Width) == GIF_ERROR) return gifError(gif, "damaged frame");
        const int py = d.Top + row;
        if (py < 0 || py >= out.height) continue;
        for (int x = 0; x < d.Width; ++x) {
            const int px = d.Left + x;
            const int index = line[static_cast<std::size_t>(x)];
            // Clips columns outside the canvas and leaves transparent pixels and indexes beyond
            // the colour table unpainted.
            if (px < 0 || px >= out.width || index == control.TransparentColor || !map || index >= map->ColorCount) {
                continue;
            }
            const GifColorType& c = map->Colors[index];
            out.pixels[static_cast<std::size_t>(py) * out.width + px] = premultiply(c.Red, c.Green, c.Blue, 255);
        }
    }
    return out;
}

std::variant<PixelBuffer, ImageError> decodeGif(std::string_view bytes) {
    GifSource src{bytes, 0};
    int error = 0;
    // giflib keeps the pointer to src, so src is declared first and outlives the handle, which is
    // closed on every return.
    GifPtr gif(DGifOpen(&src, gifRead, &error));
    if (!gif) {
        return ImageError{ImageFormat::Gif, std::string("GIF: ") + GifErrorString(error)};
    }
    if (!withinLimit(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight))) {
        return ImageError{ImageFormat::Gif, sizeRefusal("GIF", gif->SWidth, gif->SHeight)};
    }
    GraphicsControlBlock control;
    // No pixel index equals this value, so without a graphics control block every colour is
    // painted.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // Walks the records up to the first image, taking in extensions on the way. Reaching the
    // terminator or another record type first means there is no frame.
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return gifError(*gif, "no frame");
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return gifError(*gif, "damaged frame");
            return readFirstFrame(*gif, control);
        }
        if (record != EXTENSION_RECORD_TYPE) return ImageError{ImageFormat::Gif, "GIF: no frame"};
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return gifError(*gif, "damaged extension");
        // The graphics control before the first frame names its transparent colour.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) DGifExtensionToGCB(block[0], block + 1, &control);
        // The remaining sub-blocks have to be consumed until giflib gives null, or the next record
        // type would be read from the middle of the extension.
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return gifError(*gif, "damaged extension");
        }
    }
}

}  // namespace

// The format is found outside the try so that an out-of-memory error can still name it. Only
// std::bad_alloc is caught.
std::variant<PixelBuffer, ImageError> decode(std::string_view bytes) {
    const ImageFormat format = sniff(bytes);
    try {
        switch (format) {
            case ImageFormat::Png: return decodePng(bytes);
            case ImageFormat::Jpeg: return decodeJpeg(bytes);
            case ImageFormat::Gif: return decodeGif(bytes);
            case ImageFormat::Unknown: break;
        }
    } catch (const std::bad_alloc&) {
        // An image within the limit can still be more than the memory at hand.
        return ImageError{format, "not enough memory for the pixels"};
    }
    return ImageError{ImageFormat::Unknown, bytes.empty() ? "no image data" : "not a PNG, JPEG or GIF image"};
}

// PNG stores straight alpha, so each word is unpremultiplied first. An empty picture or a libpng
// failure gives no value.
std::optional<std::string> encodePng(const PixelBuffer& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(pixels.pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
        Rgba p = unpremultiply(pixels.pixels[i]);
        rgba[i * 4] = p.r;
        rgba[i * 4 + 1] = p.g;
        rgba[i * 4 + 2] = p.b;
        rgba[i * 4 + 3] = p.a;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    // Compressed once into a buffer of the largest size the picture can
    // take (asking libpng for the size first would compress it twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string out(size, '\0');
    // size goes in as the capacity of out and comes back as the bytes written. The zero row stride
    // means packed rows.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

namespace {

// Shares JpegError and the longjmp scheme with decoding, so this frame holds no object with a
// destructor; the RGB bytes belong to the caller.
bool encodeJpegRaw(const unsigned char* rgb, int width, int height, int quality, unsigned char** out,
                   unsigned long* outSize) {
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    *out = nullptr;
    *outSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(*out);
        *out = nullptr;
        return false;
    }
    jpeg_create_compress(&info);
    // With *out null, libjpeg allocates the destination with malloc and enlarges it as the data
    // grows; after success the caller has to free it.
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality follows
    // because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const unsigned char* row = rgb + static_cast<std::size_t>(info.next_scanline) * width * 3;
        JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the last data and stores the final buffer and length through out and outSize, so
    // neither may be used before this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::optional<std::string> encodeJpeg(const PixelBuffer& pixels, int quality) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        return std::nullopt;
    }
    // JPEG has no alpha: transparent pixels come out black, as on the platform.
    std::vector<unsigned char> rgb(pixels.pixels.size() * 3);
    // Dropping the alpha of a premultiplied word equals drawing it over black: half-transparent
    // white, 0x80808080, becomes the grey 128, 128, 128.
    for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
        std::uint32_t p = pixels.pixels[i];
        rgb[i * 3] = (p >> 16) & 0xFF;
        rgb[i * 3 + 1] = (p >> 8) & 0xFF;
        rgb[i * 3 + 2] = p & 0xFF;
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (!encodeJpegRaw(rgb.data(), pixels.width, pixels.height, std::clamp(quality, 0, 100), &out, &size)) {
        return std::nullopt;
    }
    std::string result(reinterpret_cast<char*>(out), size);
    std::free(out);
    return result;
}

}  // namespace ui::codec
