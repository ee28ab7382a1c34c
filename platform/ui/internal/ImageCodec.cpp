/*
 * Turns PNG, JPEG and GIF bytes into frames of premultiplied ARGB words, shrinks such frames, and
 * writes them out as PNG or JPEG. The leading bytes pick a decoder, which reads the header and
 * holds the declared size against the limits before it allocates a frame. A library failure comes
 * back as an ImageError carrying the library's text where there is one; for libjpeg that takes a
 * longjmp out of its error handler. Encoding starts from the same words, with the alpha divided
 * out for PNG and dropped for JPEG.
 */
#include "platform/ui/internal/ImageCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace ui::codec {

// Scales each colour by a / 255, rounded to nearest by the added 127, and packs A, R, G, B from
// the top byte down. (200, 0, 0) at alpha 128 gives (25600 + 127) / 255 = 100, so the word
// 0x80640000. No channel can end up above the alpha.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Divides the alpha back out, rounded to nearest. The trip is lossy: 200 at alpha 128 was stored
// as 100 and returns as (25500 + 64) / 128 = 199.
Rgba unpremultiply(std::uint32_t argb) {
    std::uint8_t a = argb >> 24;
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // The cap matters for words that are not properly premultiplied: a channel of 200 under alpha
    // 100 works out at 510, which would wrap when narrowed to a byte.
    auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un((argb >> 16) & 0xFF), un((argb >> 8) & 0xFF), un(argb & 0xFF), a};
}

ImageFormat sniff(std::string_view b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        return ImageFormat::Png;
    }
    // Where char is signed, 0xFF would read as -1 and the comparisons would fail without the
    // casts.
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

// Zero on either side fails, as do too many pixels. The product cannot wrap for sizes of up to 32
// bits, which is what the image headers hold: (2^32 - 1)^2 is still below 2^64.
bool withinLimit(std::uint64_t width, std::uint64_t height, std::uint64_t limit) {
    return width > 0 && height > 0 && width * height <= limit;
}

std::string sizeRefusal(std::string_view format, std::uint64_t width, std::uint64_t height,
                        std::string_view allowed) {
    return std::string(format) + ": " + std::to_string(width) + " × " + std::to_string(height) +
           " pixels, more than the " + std::string(allowed) + " allowed";
}

std::string declaredSizeRefusal(std::string_view format, std::uint64_t width, std::uint64_t height) {
    return sizeRefusal(format, width, height, std::to_string(kMaxImageSide) + " × " + std::to_string(kMaxImageSide));
}

std::string decodedSizeRefusal(std::string_view format, std::uint64_t width, std::uint64_t height) {
    return sizeRefusal(format, width, height, std::to_string(kMaxDecodedPixels) + " pixels");
}

// Words in memory in the order PixelBuffer keeps them (native-endian ARGB):
// B, G, R, A on little-endian machines.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// ---- PNG -------------------------------------------------------------------

// Deflate turns one byte into at most 1032; a little more is allowed for the
// chunks' framing.
constexpr std::uint64_t kMaxInflateRatio = 1100;

// The bytes of pixel data the header declares, at the least (no filter
// bytes), from IHDR's width, height, bit depth and colour type; 0 when the
// header cannot be read (libpng then says why).
std::uint64_t declaredPngPixelBytes(std::string_view bytes) {
    // The signature takes 8 bytes and the IHDR chunk's length and type 8 more, so its 13 bytes of
    // fields run from 16 to 28.
    if (bytes.size() < 29) return 0;
    const auto at = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])); };
    const std::uint64_t width = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
    const std::uint64_t height = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
    const std::uint64_t depth = at(24);
    std::uint64_t channels = 1;
    switch (at(25)) {
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: break;
    }
    // Rows are rounded up to whole bytes: 10 pixels of 1-bit grey take (10 + 7) / 8 = 2 bytes, 100
    // pixels of 8-bit RGBA take 400, and ten such rows 4000.
    return height * ((width * depth * channels + 7) / 8);
}

// Reads in two halves: the begin call parses the header, the finish call inflates the pixels. The
// checks sit between them, so a frame is allocated only for a size that is allowed and plausible
// for the file's length. A 100-byte file is taken to hold at most 100 × 1100 = 110,000 bytes of
// pixels.
std::variant<PixelBuffer, ImageError> decodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return ImageError{ImageFormat::Png, std::string("PNG: ") + image.message};
    }
    // Once the header is read, libpng holds state of its own; the destructor releases it on each
    // of the returns below.
    struct Freer {
        png_image& image;
        ~Freer() { png_image_free(&image); }
    } freer{image};
    if (!withinLimit(image.width, image.height, kMaxImagePixels)) {
        return ImageError{ImageFormat::Png, declaredSizeRefusal("PNG", image.width, image.height)};
    }
    if (!withinLimit(image.width, image.height, kMaxDecodedPixels)) {
        return ImageError{ImageFormat::Png, decodedSizeRefusal("PNG", image.width, image.height)};
    }
    // No frame for pixels that the file is too short to hold.
    if (declaredPngPixelBytes(bytes) > bytes.size() * kMaxInflateRatio) {
        return ImageError{ImageFormat::Png, "PNG: " + std::to_string(bytes.size()) + " bytes cannot hold " +
                                                std::to_string(image.width) + " × " + std::to_string(image.height) +
                                                " pixels"};
    }
    // Straight into the frame, in its byte order, then premultiplied in place.
    image.format = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    PixelBuffer out(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, as in the frame. No background colour is needed
    // because the alpha is kept.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        return ImageError{ImageFormat::Png, std::string("PNG: ") + image.message};
    }
    for (std::uint32_t& pixel : out.pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0xFF) continue;
        pixel = premultiply((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, static_cast<std::uint8_t>(alpha));
    }
    return out;
}

// ---- JPEG ------------------------------------------------------------------

struct JpegError {
    // Has to stay the first member: libjpeg knows only this part, and jpegErrorExit casts the
    // pointer it is given back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return. The text is formatted first, so that it outlives the
// jump, and control then lands in the setjmp of the step that is running.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace messages, so damage that libjpeg can work around neither prints
// anything nor fails the decode.
void jpegSilence(j_common_ptr, int) {}

// One decompression, taken in steps. Each step sets its own jump point, and
// only plain C data lives in its frame, so the longjmp of an error skips no
// destructor; false with the library's message in `error.message`.
struct JpegReader {
    jpeg_decompress_struct info;
    JpegError error;

    JpegReader() {
        std::memset(&info, 0, sizeof info);  // destroying it before it was made does nothing
        // jpeg_create_decompress keeps the err pointer, so handlers set here already cover a
        // failure inside that call.
        info.err = jpeg_std_error(&error.mgr);
        error.mgr.error_exit = jpegErrorExit;
        error.mgr.emit_message = jpegSilence;
        error.message[0] = '\0';
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

// A progressive picture is decoded from a buffer of every coefficient of the
// whole picture, whatever the output scale: 64 two-byte coefficients per
// block of each component, at the component's sampling.
std::uint64_t progressiveCoefficientBytes(const jpeg_decompress_struct& info) {
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.num_components; ++c) {
        maxH = std::max(maxH, info.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, info.comp_info[c].v_samp_factor);
    }
    // Blocks along one side, rounded up, for a component sampled at samples / maxSamples. At 1600
    // × 1200 with chroma halved both ways, luma has 200 × 150 blocks and each chroma plane 100 ×
    // 75; at 128 bytes a block that makes 3,840,000 + 2 × 960,000 = 5,760,000 bytes.
    const auto blocks = [](std::uint64_t pixels, int samples, int maxSamples) {
        return (pixels * static_cast<std::uint64_t>(samples) + 8 * static_cast<std::uint64_t>(maxSamples) - 1) /
               (8 * static_cast<std::uint64_t>(maxSamples));
    };
    std::uint64_t total = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        total += blocks(info.image_width, component.h_samp_factor, maxH) *
                 blocks(info.image_height, component.v_samp_factor, maxV) * DCTSIZE2 * sizeof(JCOEF);
    }
    return total;
}

// The later steps rely on this one for the image size, the progressive flag and the component
// sampling. The source only points at `data`, so the bytes have to stay in place until the last
// row is read.
bool jpegReadHeader(JpegReader& reader, const unsigned char* data, unsigned long size) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_create_decompress(&reader.info);
    // The memory manager exists only once the decompressor has been created, so the limit cannot
    // be set earlier.
    reader.info.mem->max_memory_to_use = static_cast<long>(kMaxJpegWorkingMemory);
    jpeg_mem_src(&reader.info, data, size);
    jpeg_read_header(&reader.info, TRUE);
    return true;
}

// Picks the output: the frame's byte order, and the largest of the scales
// libjpeg decodes at (1, 1/2, 1/4, 1/8) that keeps within the decoded limit.
bool jpegChooseOutput(JpegReader& reader) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_decompress_struct& info = reader.info;
    info.out_color_space = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    info.scale_num = 1;
    // Tried from the largest down: 4000 × 3000 is followed by 2000 × 1500, 1000 × 750 and 500 ×
    // 375. The call only does the arithmetic, so nothing is decoded for the sizes passed over.
    for (unsigned denominator = 1; denominator <= 8; denominator *= 2) {
        info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&info);
        if (withinLimit(info.output_width, info.output_height, kMaxDecodedPixels)) return true;
    }
    return true;  // the header check has kept the eighth within the limit
}

// Must follow jpegChooseOutput, as the scale and colour space are fixed once decompression starts.
bool jpegStart(JpegReader& reader) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_start_decompress(&reader.info);
    return true;
}

// `frame` must have room for output_width × output_height words. The library advances
// output_scanline, and the row's place is worked out from it, so the two cannot drift apart.
bool jpegReadRows(JpegReader& reader, std::uint32_t* frame) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_decompress_struct& info = reader.info;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(frame + static_cast<std::size_t>(info.output_scanline) *
                                                              info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Runs the steps in order, with each check placed where its input first becomes known. The frame
// is allocated here and not inside a step, because a longjmp past its destructor would be
// undefined behaviour. The reader's destructor frees libjpeg's state whichever return is taken.
std::variant<PixelBuffer, ImageError> decodeJpeg(std::string_view bytes) {
    JpegReader reader;
    const auto failed = [&reader] { return ImageError{ImageFormat::Jpeg, std::string("JPEG: ") + reader.error.message}; };
    if (!jpegReadHeader(reader, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) return failed();
    if (!withinLimit(reader.info.image_width, reader.info.image_height, kMaxImagePixels)) {
        return ImageError{ImageFormat::Jpeg,
                          declaredSizeRefusal("JPEG", reader.info.image_width, reader.info.image_height)};
    }
    if (reader.info.progressive_mode) {
        const std::uint64_t needed = progressiveCoefficientBytes(reader.info);
        if (needed > kMaxJpegWorkingMemory) {
            return ImageError{ImageFormat::Jpeg, "JPEG: a progressive " + std::to_string(reader.info.image_width) +
                                                     " × " + std::to_string(reader.info.image_height) +
                                                     " picture needs " + std::to_string(needed >> 20) +
                                                     " MiB to decode, more than the " +
                                                     std::to_string(kMaxJpegWorkingMemory >> 20) + " MiB allowed"};
        }
    }
    if (!jpegChooseOutput(reader) || !jpegStart(reader)) return failed();
    // Every colour space comes out as four bytes with an opaque alpha, the
    // frame's own layout: no conversion after.
    PixelBuffer out(static_cast<int>(reader.info.output_width), static_cast<int>(reader.info.output_height));
    if (!jpegReadRows(reader, out.pixels.data())) return failed();
    return out;
}

// ---- GIF -------------------------------------------------------------------

struct GifSource {
    std::string_view bytes;
    std::size_t offset = 0;
};

// Hands giflib the next bytes of the GifSource in UserData. Near the end it copies what is left
// and returns that smaller count, which giflib treats as a read failure. The offset never passes
// the size, so the subtraction cannot wrap.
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

// GifErrorString gives null for a code it does not know, and `otherwise` then says what was being
// read.
ImageError gifError(const GifFileType& gif, const char* otherwise) {
    const char* text = GifErrorString(gif.Error);
    return ImageError{ImageFormat::Gif, std::string("GIF: ") + (text ? text : otherwise)};
}

std::optional<ImageError> gifSizeRefusal(std::uint64_t width, std::uint64_t height) {
    if (!withinLimit(width, height, kMaxImagePixels)) {
        return ImageError{ImageFormat::Gif, declaredSizeRefusal("GIF", width, height)};
    }
    if (!withinLimit(width, height, kMaxDecodedPixels)) {
        return ImageError{ImageFormat::Gif, decodedSizeRefusal("GIF", width, height)};
    }
    return std::nullopt;
}

// The rows of a frame in the order they are stored: interlaced frames hold
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> storedRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // With 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once. A pass
    // that starts beyond the end of a short frame adds nothing.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    }
    return rows;
}

// Paints the first frame, row by row as it is read, onto the screen-sized
// canvas; nothing of a later frame is read. The canvas is made once the
// frame's first row has been read: bytes that hold no pixels get no frame.
std::variant<PixelBuffer, ImageError> readFirstFrame(GifFileType& gif, const GraphicsControlBlock& control) {
    const GifImageDesc& d = gif.Image;
    // The line buffer and the row list are sized by the frame and not by the screen, so the frame
    // needs a check of its own.
    if (auto refusal = gifSizeRefusal(static_cast<std::uint64_t>(d.Width), static_cast<std::uint64_t>(d.Height))) {
        return *refusal;
    }
    // The frame's own colours win over the shared ones. With neither, the lines are read but
    // nothing is painted.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif.SColorMap;
    PixelBuffer out;
    std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
    for (int row : storedRowOrder(d.Height, d.Interlace)) {
        if (DGifGetLine(&gif, line.data(), d.Width) == GIF_ERROR) return gifError(gif, "damaged frame");
        if (out.pixels.empty()) out = PixelBuffer(gif.SWidth, gif.SHeight);
        const int py = d.Top + row;
        // The line has been read even when it falls off the canvas, which keeps the reader in
        // step. With Top 8 on a canvas 10 high, rows 2 and up are skipped.
        if (py < 0 || py >= out.height) continue;
        for (int x = 0; x < d.Width; ++x) {
            const int px = d.Left + x;
            const int index = line[static_cast<std::size_t>(x)];
            // Skipped pixels keep what the canvas was created with. An index can lie past the end
            // of the map, which may have fewer entries than the code size allows.
            if (px < 0 || px >= out.width || index == control.TransparentColor || !map || index >= map->ColorCount) {
                continue;
            }
            const GifColorType& c = map->Colors[index];
            out.pixels[static_cast<std::size_t>(py) * out.width + px] = premultiply(c.Red, c.Green, c.Blue, 255);
        }
    }
    if (out.pixels.empty()) out = PixelBuffer(gif.SWidth, gif.SHeight);
    return out;
}

// Walks the records up to the first image. `src` is declared before `gif` because giflib reads
// through a pointer to it, so it has to outlive the handle.
std::variant<PixelBuffer, ImageError> decodeGif(std::string_view bytes) {
    GifSource src{bytes, 0};
    int error = 0;
    GifPtr gif(DGifOpen(&src, gifRead, &error));
    if (!gif) {
        return ImageError{ImageFormat::Gif, std::string("GIF: ") + GifErrorString(error)};
    }
    if (auto refusal = gifSizeRefusal(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight))) {
        return *refusal;
    }
    GraphicsControlBlock control;
    // The constant is -1, which no byte-sized index equals, so without a graphics control no
    // colour counts as transparent. The other fields are not read here.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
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
        // The remaining sub-blocks have to be read through, since the next record starts after
        // them; giflib sets `block` to null at the end.
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return gifError(*gif, "damaged extension");
        }
    }
}

}  // namespace

// The signature alone picks the decoder. Running out of memory is caught here for all three
// formats, after unwinding has released the library's state.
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

// Adds up the source pixels under each output pixel, one output row at a time, then divides. Sizes
// are clamped between 1 and the source's, so this never enlarges; an empty source gives an
// unfilled buffer.
PixelBuffer downscale(const PixelBuffer& source, int width, int height) {
    width = std::clamp(width, 1, std::max(1, source.width));
    height = std::clamp(height, 1, std::max(1, source.height));
    PixelBuffer out(width, height);
    if (source.width <= 0 || source.height <= 0) return out;
    // The source columns and rows each output pixel covers: [first, next).
    const auto spans = [](int from, int to) {
        // One more entry than outputs, so the last span has an end. 10 source columns into 4 give
        // 0, 2, 5, 7, 10: spans of 2, 3, 2 and 3 that neither overlap nor leave a gap. The 64-bit
        // product keeps i * from within range.
        std::vector<int> starts(static_cast<std::size_t>(to) + 1);
        for (int i = 0; i <= to; ++i) {
            starts[static_cast<std::size_t>(i)] =
                static_cast<int>(static_cast<std::int64_t>(i) * from / to);
        }
        return starts;
    };
    const std::vector<int> columns = spans(source.width, width);
    const std::vector<int> rows = spans(source.height, height);
    // Four running totals per output column, in the order A, R, G, B.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = rows[static_cast<std::size_t>(y)];
        const int bottom = std::max(rows[static_cast<std::size_t>(y) + 1], top + 1);
        for (int sy = top; sy < bottom; ++sy) {
            const std::uint32_t* line = source.pixels.data() + static_cast<std::size_t>(sy) * source.width;
            for (int x = 0; x < width; ++x) {
                std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                const int left = columns[static_cast<std::size_t>(x)];
                const int right = std::max(columns[static_cast<std::size_t>(x) + 1], left + 1);
                for (int sx = left; sx < right; ++sx) {
                    const std::uint32_t p = line[sx];
                    sum[0] += p >> 24;
                    sum[1] += (p >> 16) & 0xFF;
                    sum[2] += (p >> 8) & 0xFF;
                    sum[3] += p & 0xFF;
                }
            }
        }
        std::uint32_t* target = out.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int left = columns[static_cast<std::size_t>(x)];
            const int right = std::max(columns[static_cast<std::size_t>(x) + 1], left + 1);
            // Worked out from the same bounds as the summing above, so the divisor is exactly the
            // number of pixels added.
            const std::uint32_t count = static_cast<std::uint32_t>((right - left) * (bottom - top));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            // Adding half the count rounds to nearest: 10, 10, 11 and 11 total 42, and (42 + 2) /
            // 4 = 11. The channels share one divisor, so a colour no larger than its alpha stays
            // so.
            const auto average = [count](std::uint32_t total) { return (total + count / 2) / count; };
            target[x] = average(sum[0]) << 24 | average(sum[1]) << 16 | average(sum[2]) << 8 | average(sum[3]);
        }
    }
    return out;
}

// libpng's RGBA format expects straight colour, so the pixels are unpremultiplied into a copy
// first. `pixels.pixels` has to hold width × height words, since libpng reads that many.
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
    // `size` goes in as the room available and comes back as the bytes written, so the string is
    // cut to it afterwards.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

namespace {

// Compresses tightly packed RGB rows into memory that libjpeg allocates. On success the caller
// owns `*out` and releases it with std::free.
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
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. They also load tables for a
    // standard quality, so the requested one has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const unsigned char* row = rgb + static_cast<std::size_t>(info.next_scanline) * width * 3;
        JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
        jpeg_write_scanlines(&info, rows, 1);
    }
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
    // Premultiplied colour taken as it stands equals the picture laid over black: half-transparent
    // red, 0x80800000, is written as (128, 0, 0).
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
