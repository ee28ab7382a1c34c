/*
 * Compresses byte strings to gzip or zlib streams, restores either kind, and turns bytes into
 * scrambled Base64 text. Both compressors run through one routine and differ just in the window
 * bits they hand to zlib. Nothing is kept between calls, and a stream that cannot be restored in
 * full gives no value rather than part of its data.
 */
#include "backend/Codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>

namespace backend {

namespace {

// Window bits: 15 for the largest window; +16 writes a gzip header, +32 lets
// inflate detect gzip or zlib by itself.
constexpr int kZlibWindow = 15;
constexpr int kGzipWindow = 15 + 16;
constexpr int kDetectWindow = 15 + 32;

std::string compress(std::string_view data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    ::deflate(&stream, Z_FINISH);  // the bound guarantees one call finishes
    // Cuts off the zero bytes that fill the rest of the bound.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string gzip(std::string_view data) { return compress(data, kGzipWindow); }

std::string deflate(std::string_view data) { return compress(data, kZlibWindow); }

std::optional<std::string> inflate(std::string_view compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, kDetectWindow) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // input ended before the stream did
        }
    }
    inflateEnd(&stream);
    // Bytes decoded before an error or an early end are dropped, so a caller never gets half a
    // body; empty input ends here too.
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

std::string scramble(std::string_view data, int key) {
    // Base64 takes four characters for each started group of three bytes: 4 bytes need 4 * ((4 +
    // 2) / 3) = 8.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    // With key 1 the bytes "Man" encode to "TWFu" and leave as "TVFt".
    for (std::size_t i = 1; i < text.size(); i += 2) text[i] = static_cast<char>(text[i] ^ key);
    return text;
}

}  // namespace backend
