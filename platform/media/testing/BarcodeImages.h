#pragma once

// Codes drawn at run time for tests that feed the barcode reader: a QR code
// of any text (libqrencode, 8-bit mode, the text's UTF-8 bytes), an EAN-13
// and an Interleaved 2 of 5 code drawn from their bar patterns. Black on
// white with a quiet zone; a test program that includes this links
// libqrencode (PkgConfig::QV_QRENCODE).

#include <qrencode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/image/Image.h"

namespace media::testing {

inline constexpr std::uint32_t kInk = 0xFF000000u;
inline constexpr std::uint32_t kPaper = 0xFFFFFFFFu;

// Draws modules (true = black) of `moduleSize` pixels, `height` modules high
// when the pattern is one row (a linear code).
inline ui::ImagePtr drawModules(const std::vector<std::vector<bool>>& rows, int moduleSize, int quietModules,
                                int rowHeightModules = 1) {
    const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    const int width = (columns + 2 * quietModules) * moduleSize;
    const int height = (static_cast<int>(rows.size()) * rowHeightModules + 2 * quietModules) * moduleSize;
    ui::PixelBuffer buffer(width, height);
    for (auto& pixel : buffer.pixels) pixel = kPaper;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!rows[row][column]) continue;
            const int x0 = (column + quietModules) * moduleSize;
            const int y0 = (row * rowHeightModules + quietModules) * moduleSize;
            for (int y = y0; y < y0 + rowHeightModules * moduleSize; ++y) {
                for (int x = x0; x < x0 + moduleSize; ++x) buffer.pixels[static_cast<std::size_t>(y) * width + x] = kInk;
            }
        }
    }
    return ui::Image::imageWithPixels(std::move(buffer));
}

// A QR code of the text's bytes; nullptr when libqrencode refuses it.
inline ui::ImagePtr qrCodeImage(const std::string& text, int moduleSize = 4) {
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code) return nullptr;
    std::vector<std::vector<bool>> rows(code->width, std::vector<bool>(code->width));
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) rows[y][x] = (code->data[y * code->width + x] & 1) != 0;
    }
    QRcode_free(code);
    return drawModules(rows, moduleSize, 4);
}

// Appends a pattern of '1' (bar) and '0' (space) modules.
inline void appendPattern(std::vector<bool>& row, std::string_view pattern) {
    for (char c : pattern) row.push_back(c == '1');
}

// An EAN-13 of twelve digits; the check digit is computed and appended.
inline ui::ImagePtr ean13Image(std::string_view twelveDigits) {
    static const char* const left[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* const even[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                       "0111001", "0000101", "0010001", "0001001", "0010111"};
    static const char* const right[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                        "1001110", "1010000", "1000100", "1001000", "1110100"};
    static const char* const parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                         "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    std::string digits(twelveDigits);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    digits += static_cast<char>('0' + (10 - sum % 10) % 10);

    std::vector<bool> row;
    appendPattern(row, "101");
    const char* sides = parity[digits[0] - '0'];
    for (int i = 1; i <= 6; ++i) appendPattern(row, (sides[i - 1] == 'L' ? left : even)[digits[i] - '0']);
    appendPattern(row, "01010");
    for (int i = 7; i <= 12; ++i) appendPattern(row, right[digits[i] - '0']);
    appendPattern(row, "101");
    return drawModules({row}, 2, 10, 40);
}

// An Interleaved 2 of 5 code of an even number of digits (wide = 3 narrow).
inline ui::ImagePtr interleaved2of5Image(std::string_view digits) {
    static const char* const widths[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                         "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    std::vector<bool> row;
    auto element = [&row](bool bar, char width) { row.insert(row.end(), width == 'w' ? 3 : 1, bar); };
    for (int i = 0; i < 4; ++i) element(i % 2 == 0, 'n');
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = widths[digits[i] - '0'];
        const char* spaces = widths[digits[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            element(true, bars[k]);
            element(false, spaces[k]);
        }
    }
    element(true, 'w');
    element(false, 'n');
    element(true, 'n');
    return drawModules({row}, 2, 10, 40);
}

}  // namespace media::testing
