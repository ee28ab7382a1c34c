#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace fnd {

// The text encodings the application converts to and from (texts are UTF-8
// std::string inside the program).
enum class StringEncoding {
    ASCII,
    UTF8,
    ISOLatin1,
    ShiftJIS,
    UTF16BigEndian,
    UTF16LittleEndian,
    GB18030,  // GB 18030-2000, the platform's kCFStringEncodingGB_18030_2000
    GBK,      // GBK (code page 936); also what "gb2312" names resolve to
};

// Whether a conversion may drop what the target cannot hold.
enum class Lossy { No, Yes };

// The text's bytes in the encoding. Without loss allowed, a character the
// encoding cannot hold (or invalid UTF-8 in the text) gives nothing; with
// loss allowed, such characters are dropped, as the platform's lossy
// conversion does.
std::optional<base::Data> dataUsingEncoding(std::string_view text, StringEncoding encoding, Lossy lossy = Lossy::No);

// The bytes read as text in the encoding; nothing when they are not valid in it.
std::optional<std::string> stringWithData(std::string_view bytes, StringEncoding encoding);
inline std::optional<std::string> stringWithData(const base::Data& bytes, StringEncoding encoding) {
    return stringWithData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), encoding);
}

// The encoding of an IANA charset name ("utf-8", "GB2312", "Shift_JIS",
// any letter case); nothing for a name outside the list above.
std::optional<StringEncoding> encodingForIANACharsetName(std::string_view name);
// The IANA name of an encoding ("UTF-8", "GB18030").
std::string_view ianaCharsetName(StringEncoding encoding);

}  // namespace fnd
