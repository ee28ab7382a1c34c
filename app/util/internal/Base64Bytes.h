#pragma once

// The Base64 byte packing shared by the utility decoders, which differ only
// in what they do with characters outside the alphabet (base64::valueOf
// tells those apart). Internal to app/util.

#include <cstdint>
#include <utility>

#include "platform/base/Value.h"

namespace util_base64 {

// Packs Base64 values into bytes: every four make three; a tail of three or
// two makes two bytes or one (a single value is dropped).
class BytePacker {
public:
    void add(int value) {
        group_ = (group_ << 6) | static_cast<std::uint32_t>(value);
        if (++count_ < 4) return;
        push(group_ >> 16);
        push(group_ >> 8);
        push(group_);
        group_ = 0;
        count_ = 0;
    }
    base::Data finish() && {
        if (count_ == 3) {
            push(group_ >> 10);
            push(group_ >> 2);
        } else if (count_ == 2) {
            push(group_ >> 4);
        }
        return std::move(bytes_);
    }

private:
    void push(std::uint32_t bits) { bytes_.push_back(static_cast<std::uint8_t>(bits)); }

    base::Data bytes_;
    std::uint32_t group_ = 0;
    int count_ = 0;
};

}  // namespace util_base64
