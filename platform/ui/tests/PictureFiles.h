#pragma once

// Picture files made by hand for the decoders' tests: a few dozen bytes
// each whose headers declare any size, with almost no pixel data behind it.

#include <cstdint>
#include <string>
#include <string_view>

namespace ui::picture_files {

inline void appendBigEndian(std::string& bytes, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void appendLittleEndian16(std::string& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline void appendPngChunk(std::string& png, std::string_view type, std::string_view data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type) + std::string(data);
    png += typed;
    appendBigEndian(png, crc32(typed), 4);
}

// An RGBA PNG whose header declares width × height and whose data is
// `rows` (filter bytes and pixels) in one stored deflate block: 69 bytes
// for a single byte of rows.
inline std::string pngDeclaring(std::uint32_t width, std::uint32_t height, std::string_view rows) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, width, 4);
    appendBigEndian(header, height, 4);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    appendPngChunk(png, "IHDR", header);
    std::string zlib = "\x78\x01\x01";  // zlib header, one final stored block
    appendLittleEndian16(zlib, static_cast<std::uint32_t>(rows.size()));
    appendLittleEndian16(zlib, ~static_cast<std::uint32_t>(rows.size()) & 0xFFFF);
    zlib += rows;
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (unsigned char byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(zlib, (b << 16) | a, 4);
    appendPngChunk(png, "IDAT", zlib);
    appendPngChunk(png, "IEND", "");
    return png;
}

// A grey baseline JPEG of 141 bytes whose frame header declares width ×
// height: one quantisation table, one-code Huffman tables (a zero DC step,
// then end of block) and one byte of scan data, enough for 16 × 16.
inline std::string jpegDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5);
    appendBigEndian(jpeg, height, 2);
    appendBigEndian(jpeg, width, 2);
    jpeg += std::string("\x01\x01\x11\x00", 4);
    for (char tableClass : {'\x00', '\x10'}) {
        jpeg += std::string("\xFF\xC4\x00\x14", 4) + tableClass;
        jpeg += '\x01' + std::string(15, '\x00') + '\x00';
    }
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    jpeg += std::string("\x00\xFF\xD9", 3);
    return jpeg;
}

// The same grey JPEG as a progressive one (SOF2) with one DC scan: 141
// bytes.
inline std::string progressiveJpegDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string jpeg = jpegDeclaring(width, height);
    jpeg[jpeg.find("\xFF\xC0") + 1] = '\xC2';
    // The scan: spectral selection 0 to 0, no successive approximation.
    jpeg.replace(jpeg.find("\xFF\xDA"), 10, std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10));
    return jpeg;
}

// A 35-byte GIF: a logical screen of screenWidth × screenHeight with a
// two-colour table, and one frame of frameWidth × frameHeight whose data is
// a single black pixel.
inline std::string gifDeclaring(std::uint32_t screenWidth, std::uint32_t screenHeight, std::uint32_t frameWidth,
                                std::uint32_t frameHeight) {
    std::string gif = "GIF89a";
    appendLittleEndian16(gif, screenWidth);
    appendLittleEndian16(gif, screenHeight);
    gif += std::string("\x80\x00\x00", 3);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += std::string("\x2C\x00\x00\x00\x00", 5);
    appendLittleEndian16(gif, frameWidth);
    appendLittleEndian16(gif, frameHeight);
    gif += std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
    return gif;
}

}  // namespace ui::picture_files
