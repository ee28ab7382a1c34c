#include "app/util/Utility.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/util/AuthBase64.h"
#include "app/util/internal/Base64Bytes.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/net/NetworkSettings.h"

namespace {

// zlib's window bits: 15 is the largest window; +16 asks for the gzip
// wrapper when compressing; +32 detects a zlib or gzip header when reading.
constexpr int kZlibWindowBits = 15;
constexpr int kGzipWindowBits = kZlibWindowBits + 16;
constexpr int kDetectHeaderWindowBits = kZlibWindowBits + 32;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kDeflateChunk = 16384;

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// zlib counts in uInt; the buffers here never come near that limit, but a
// larger input must fail cleanly rather than be cut short silently.
bool fitsZlib(std::size_t size) { return size <= UINT_MAX; }

Bytef* input(std::string_view bytes) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

// One-shot compression into a buffer of deflateBound bytes, which holds the
// whole stream with its wrapper whatever the input.
std::optional<base::Data> deflateWhole(std::string_view bytes, int windowBits) {
    if (!fitsZlib(bytes.size())) return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, kDefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    base::Data out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = input(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK) status = deflate(&stream, Z_FINISH);
    const bool ended = status == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (!ended) return std::nullopt;
    return out;
}

// Compression into a buffer that grows by kDeflateChunk while deflate fills it.
std::optional<base::Data> deflateGrowing(std::string_view bytes, int windowBits) {
    if (bytes.empty()) return base::Data();
    if (!fitsZlib(bytes.size())) return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, kDefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    base::Data out;
    stream.next_in = input(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    do {
        if (stream.total_out >= out.size()) out.resize(out.size() + kDeflateChunk);
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = deflate(&stream, Z_FINISH);
    } while (status == Z_OK || (status == Z_BUF_ERROR && stream.avail_out == 0));
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// Decompression into a buffer that starts at 1.5 × the input and grows by
// half the input whenever it is full, up to one byte past the reply limit:
// a stream that fills that is too large. Only a stream read to its end
// counts: a cut-off, damaged or too large stream gives nothing, never a
// partial result.
std::optional<base::Data> inflateWhole(std::string_view bytes, int windowBits) {
    if (bytes.empty()) return base::Data();
    if (!fitsZlib(bytes.size())) return std::nullopt;
    const std::uint64_t capacity = net::NetworkSettings::maximumReplySize() + 1;
    const std::size_t half = bytes.size() / 2;
    // A one-byte input has no half to grow by; it never fills its buffer
    // either (no stream is that short), so one byte a step only keeps the
    // loop finite.
    const std::size_t step = std::max<std::size_t>(half, 1);
    z_stream stream{};
    stream.next_in = input(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    if (inflateInit2(&stream, windowBits) != Z_OK) return std::nullopt;
    base::Data out(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() + half, capacity)));
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out >= out.size()) {
            if (out.size() >= capacity) break;
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size() + step, capacity)));
        }
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - stream.total_out, UINT_MAX));
        status = inflate(&stream, Z_SYNC_FLUSH);
        // A full output buffer is not an error: grow and go on.
        if (status == Z_BUF_ERROR && stream.avail_out == 0) status = Z_OK;
    }
    out.resize(stream.total_out);
    const bool ended = inflateEnd(&stream) == Z_OK && status == Z_STREAM_END;
    if (!ended || out.size() >= capacity) return std::nullopt;
    return out;
}

}  // namespace

std::string Utility::base64Encode(std::string_view bytes) { return base::base64::encode(bytes); }

std::optional<base::Data> Utility::base64Decode(std::string_view text) {
    if (!isAscii(text)) return base::Data();
    util_base64::BytePacker bytes;
    for (char c : text) {
        if (c == '=') break;
        const int value = base::base64::valueOf(c);
        if (value < 0) return std::nullopt;
        bytes.add(value);
    }
    return std::move(bytes).finish();
}

std::string Utility::encodeBase64String(std::string_view text) {
    const auto bytes = fnd::dataUsingEncoding(text, fnd::StringEncoding::UTF8, fnd::Lossy::Yes);
    return bytes ? base::base64::encode(*bytes) : std::string();
}

std::optional<std::string> Utility::decodeBase64String(std::string_view text) {
    const auto bytes = base::base64::decodeToString(text);
    if (!bytes || !base::text::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> Utility::authCode_base64EncodedStringWithWrapWidth(std::string_view bytes,
                                                                              std::size_t wrapWidth) {
    if (bytes.empty()) return std::nullopt;
    const std::string oneLine = base::base64::encode(bytes);
    const std::size_t width = wrapWidth / 4 * 4;
    if (width == 0) return oneLine;
    // Characters from whole 3-byte groups: the line breaks go only among
    // them, and after the last one when it fills its line.
    const std::size_t whole = bytes.size() / 3 * 4;
    std::string wrapped;
    wrapped.reserve(oneLine.size() + oneLine.size() / width * 2 + 2);
    for (std::size_t at = 0; at < whole; at += 4) {
        wrapped.append(oneLine, at, 4);
        if ((at + 4) % width == 0) wrapped += "\r\n";
    }
    wrapped.append(oneLine, whole, std::string::npos);
    return wrapped;
}

std::optional<std::string> Utility::authCode_base64EncodedString(std::string_view bytes) {
    return authCode_base64EncodedStringWithWrapWidth(bytes, 0);
}

std::optional<std::string> Utility::authCode_base64EncodedString(std::string_view text,
                                                                 fnd::StringEncoding encoding) {
    const auto bytes = fnd::dataUsingEncoding(text, encoding, fnd::Lossy::Yes);
    if (!bytes) return std::nullopt;
    return authCode_base64EncodedString(base::bytesOf(*bytes));
}

std::optional<base::Data> Utility::authCode_dataWithBase64EncodedString(std::string_view text) {
    return AuthBase64::authCode_base64DecodedData(text);
}

std::optional<std::string> Utility::authCode_stringWithBase64EncodedString(std::string_view text,
                                                                          fnd::StringEncoding encoding) {
    const auto bytes = authCode_dataWithBase64EncodedString(text);
    if (!bytes) return std::nullopt;
    return fnd::stringWithData(*bytes, encoding);
}

std::optional<std::string> Utility::authCode_base64DecodedString(std::string_view text,
                                                                 fnd::StringEncoding encoding) {
    return authCode_stringWithBase64EncodedString(text, encoding);
}

std::string Utility::stringToHex(std::string_view text) {
    std::string hex;
    for (char16_t unit : base::text::toUtf16(text)) hex += base::format("%x", static_cast<unsigned>(unit));
    return hex;
}

std::optional<base::Data> Utility::gzipData(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    return deflateWhole(bytes, kGzipWindowBits);
}

std::optional<base::Data> Utility::uncompressZippedData(std::string_view bytes) {
    return inflateWhole(bytes, kDetectHeaderWindowBits);
}

std::optional<base::Data> Utility::gzipDeflate(std::string_view bytes) { return deflateGrowing(bytes, kGzipWindowBits); }

std::optional<base::Data> Utility::zlibDeflate(std::string_view bytes) { return deflateGrowing(bytes, kZlibWindowBits); }

std::optional<base::Data> Utility::gzipInflate(std::string_view bytes) {
    return inflateWhole(bytes, kDetectHeaderWindowBits);
}

std::optional<base::Data> Utility::zlibInflate(std::string_view bytes) { return inflateWhole(bytes, kZlibWindowBits); }

std::optional<std::string> Utility::toStringWithEncoding(std::string_view bytes, fnd::StringEncoding encoding) {
    return fnd::stringWithData(bytes, encoding);
}

std::optional<std::string> Utility::toUTF8String(std::string_view bytes) {
    return toStringWithEncoding(bytes, fnd::StringEncoding::UTF8);
}

std::optional<std::string> Utility::toASCIIString(std::string_view bytes) {
    return toStringWithEncoding(bytes, fnd::StringEncoding::ASCII);
}

std::string Utility::obfuscate(std::string_view text, std::string_view key) {
    const auto value = static_cast<char16_t>(base::text::intValue(key));
    std::u16string units = base::text::toUtf16(text);
    for (std::size_t i = 1; i < units.size(); i += 2) units[i] = static_cast<char16_t>(units[i] ^ value);
    return base::text::toUtf8(units);
}
