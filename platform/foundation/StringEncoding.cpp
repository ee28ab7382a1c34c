/*
 * Converts text between UTF-8 strings and bytes in other encodings through ICU, with UTF-16 as the
 * middle form. Both directions open a converter for the one call, so no converter state is shared
 * between calls or threads. Each runs the conversion twice: first without a buffer to learn the
 * length, then into a buffer of that size. Charset names from outside are mapped to an encoding by
 * a fixed table, and the reverse mapping also supplies the names under which ICU opens its
 * converters.
 */
#include "platform/foundation/StringEncoding.h"

#include <array>
#include <memory>
#include <utility>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "platform/base/Text.h"
#include "platform/foundation/internal/Icu.h"

namespace fnd {
namespace {

// unique_ptr does not call its deleter for a null pointer, so a converter that failed to open is
// not closed.
struct ConverterDeleter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

// ICU's converter name for each encoding: its IANA name, which ICU knows
// (the names are literals, so the view ends in a NUL).
const char* converterName(StringEncoding encoding) {
    return ianaCharsetName(encoding).data();
}

// A converter that stops at the first character or byte it cannot convert,
// or (lossy) skips it.
ConverterPtr openConverter(StringEncoding encoding, Lossy lossy) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(converterName(encoding), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // Malformed input bytes stop the conversion in both modes; the lossy choice changes the
    // direction from Unicode only. ICU calls return at once when status already holds a failure,
    // so the single check at the end covers both callback settings.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (lossy == Lossy::Yes) {
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
    } else {
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// The names are in lower case because the lookup lowers its input before comparing. The size must
// match the entries: a larger one would add empty names paired with the first enumerator, ASCII,
// and an empty charset name would then match.
constexpr std::array<std::pair<std::string_view, StringEncoding>, 22> kCharsetNames{{
    {"utf-8", StringEncoding::UTF8},
    {"utf8", StringEncoding::UTF8},
    {"us-ascii", StringEncoding::ASCII},
    {"ascii", StringEncoding::ASCII},
    {"iso-8859-1", StringEncoding::ISOLatin1},
    {"iso_8859-1", StringEncoding::ISOLatin1},
    {"latin1", StringEncoding::ISOLatin1},
    {"shift_jis", StringEncoding::ShiftJIS},
    {"shift-jis", StringEncoding::ShiftJIS},
    {"sjis", StringEncoding::ShiftJIS},
    {"x-sjis", StringEncoding::ShiftJIS},
    {"utf-16be", StringEncoding::UTF16BigEndian},
    {"utf-16le", StringEncoding::UTF16LittleEndian},
    {"gb18030", StringEncoding::GB18030},
    {"gbk", StringEncoding::GBK},
    {"gb2312", StringEncoding::GBK},
    {"euc-cn", StringEncoding::GBK},
    {"cp936", StringEncoding::GBK},
    {"windows-936", StringEncoding::GBK},
    {"x-gbk", StringEncoding::GBK},
    {"csgb2312", StringEncoding::GBK},
    {"x-euc-cn", StringEncoding::GBK},
}};

}  // namespace

std::optional<base::Data> dataUsingEncoding(std::string_view text, StringEncoding encoding, Lossy lossy) {
    if (!base::text::isValidUtf8(text)) {
        if (lossy == Lossy::No) {
            return std::nullopt;
        }
        // Relies on dropInvalidUtf8 returning valid text, so the second call passes the check
        // above and goes no deeper.
        return dataUsingEncoding(base::text::dropInvalidUtf8(text), encoding, lossy);
    }
    // The text is known to be valid here, so its bytes already are the result and ICU is not
    // needed.
    if (encoding == StringEncoding::UTF8) {
        return base::toData(text);
    }
    ConverterPtr converter = openConverter(encoding, lossy);
    if (!converter) {
        return std::nullopt;
    }
    std::u16string source = icu::toUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    // With no room for output ICU reports a buffer overflow together with the length it needs, so
    // that status is the expected one. Other failures, such as a character the encoding lacks when
    // loss is not allowed, end here. For "é" to ISO-8859-1, needed is 1.
    int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source.data(), static_cast<int32_t>(source.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    // One byte more than needed leaves room for the NUL that ICU appends; the resize below cuts it
    // off again.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    // The overflow from the measuring call must be cleared, or the second conversion would return
    // without doing anything.
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    int32_t length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), source.data(),
                                     static_cast<int32_t>(source.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return base::toData(out);
}

// Uses the same two passes as dataUsingEncoding, but counts in UTF-16 units. The Shift_JIS bytes
// 82 A0 ("あ") give needed 1, a buffer of 2 units, and finally 3 bytes of UTF-8. UTF-8 input takes
// this path too, so its bytes are checked and not passed through.
std::optional<std::string> stringWithData(std::string_view bytes, StringEncoding encoding) {
    ConverterPtr converter = openConverter(encoding, Lossy::No);
    if (!converter) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::u16string out(static_cast<size_t>(needed) + 1, u'\0');
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    int32_t length = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return icu::toUtf8(out);
}

std::optional<StringEncoding> encodingForIANACharsetName(std::string_view name) {
    // " GB2312 " becomes "gb2312" and so finds GBK.
    std::string lower = base::text::toLower(base::text::trimWhitespace(name));
    for (const auto& [charset, encoding] : kCharsetNames) {
        if (charset == lower) {
            return encoding;
        }
    }
    return std::nullopt;
}

// Each result must stay a string literal: converterName passes its data() to ICU as a C string and
// needs the NUL behind it. The return after the switch serves values that are not enumerators.
std::string_view ianaCharsetName(StringEncoding encoding) {
    switch (encoding) {
        case StringEncoding::ASCII: return "US-ASCII";
        case StringEncoding::UTF8: return "UTF-8";
        case StringEncoding::ISOLatin1: return "ISO-8859-1";
        case StringEncoding::ShiftJIS: return "Shift_JIS";
        case StringEncoding::UTF16BigEndian: return "UTF-16BE";
        case StringEncoding::UTF16LittleEndian: return "UTF-16LE";
        case StringEncoding::GB18030: return "GB18030";
        case StringEncoding::GBK: return "GBK";
    }
    return "UTF-8";
}

}  // namespace fnd
