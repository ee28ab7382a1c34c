/*
 * Handles text stored as UTF-8 while counting positions in UTF-16 units, and converts, searches,
 * compares, trims, parses and escapes it. Decoding rests on decodeOne, which rejects malformed
 * sequences; next wraps it and turns a bad byte into U+FFFD with length 1, so loops built on it
 * keep advancing. Code points are written back through appendUtf8. Number parsing runs in stages:
 * skipSpace finds the start, scanNumber finds the end, and parseSaturating or parseDouble converts
 * just that span. Nothing is remembered between calls; the functions share only constant tables.
 */
#include "platform/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace base::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one well-formed UTF-8 sequence at p (n bytes available). Returns
// its length, or 0 when the bytes there are not a well-formed sequence.
inline std::size_t decodeOne(const unsigned char* p, std::size_t n, char32_t& cp) {
    // The first byte is read without looking at n, so callers must have at least one byte left.
    // When 0 is returned, cp has not been written.
    unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The bound is tested before the byte is read, so a sequence cut off by the end of the input
    // fails instead of reading past it.
    auto cont = [&](std::size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
    // Lead bytes C0 and C1 are left out because they could only encode values below 0x80, which
    // must take one byte. They reach the final return 0, as do stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!cont(1)) return 0;
        cp = (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (n < 3 || !cont(1) || !cont(2)) return 0;
        unsigned char b1 = p[1];
        // After E0, a second byte below A0 would encode a value under 0x800 in too many bytes.
        // After ED, one above 9F would give a surrogate: ED A0 80 would be U+D800.
        if (b0 == 0xE0 && b1 < 0xA0) return 0;
        if (b0 == 0xED && b1 > 0x9F) return 0;
        cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (n < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        unsigned char b1 = p[1];
        // The same idea for four bytes: F0 needs at least 90 to reach U+10000, and F4 allows at
        // most 8F to stay within U+10FFFF.
        if (b0 == 0xF0 && b1 < 0x90) return 0;
        if (b0 == 0xF4 && b1 > 0x8F) return 0;
        // F0 9F 98 80 gives 0x1F << 12 plus 0x18 << 6, that is 0x1F000 + 0x600 = U+1F600.
        cp = (char32_t(b0 & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

// Decodes at offset i; invalid bytes give U+FFFD with length 1.
inline std::size_t next(std::string_view s, std::size_t i, char32_t& cp) {
    // i must be less than s.size(). Since a failure consumes one byte only, the cut-off sequence
    // E2 82 yields two replacement characters, not one.
    std::size_t len = decodeOne(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, cp);
    if (len == 0) {
        cp = kReplacement;
        return 1;
    }
    return len;
}

inline std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced here and
    // whatever this function appends is well formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The UTF-16 units of a code point, as a comparable pair.
inline void unitsPair(char32_t cp, char16_t& a, char16_t& b) {
    if (cp >= 0x10000) {
        // For U+1F600, v is 0xF600: v >> 10 is 0x3D, giving D83D, and the low ten bits are 0x200,
        // giving DE00.
        char32_t v = cp - 0x10000;
        a = static_cast<char16_t>(0xD800 + (v >> 10));
        b = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        a = static_cast<char16_t>(cp);
        b = 0;
    }
}

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Code points that attach to the one before them: combining marks, variation selectors, skin
// tones, tag characters and the zero-width joiner. A code point outside these ranges starts a new
// sequence in rangeOfComposedCharacterSequenceAtIndex.
bool isExtender(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           c == 0x200D || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x064B && c <= 0x065F) || (c >= 0x3099 && c <= 0x309A);
}

inline bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Skips leading whitespace and newlines; returns the byte offset.
std::size_t skipSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        if (!isWhitespaceOrNewline(cp)) break;
        i += len;
    }
    return i;
}

// Scans a leading decimal number at s[i…]: returns the end offset, or i
// when there is none. `digitsOnly` stops before fraction and exponent.
std::size_t scanNumber(std::string_view s, std::size_t i, bool digitsOnly) {
    // Returning i means that no number was found, and callers test for exactly that. "12.5e3x"
    // ends at 6, "5." at 2 and ".5" at 2, while "." and "-" count as no number.
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t digitsStart = j;
    while (j < s.size() && isAsciiDigit(s[j])) ++j;
    std::size_t intDigits = j - digitsStart;
    if (digitsOnly) return intDigits ? j : i;
    std::size_t fracDigits = 0;
    if (j < s.size() && s[j] == '.') {
        std::size_t k = j + 1;
        while (k < s.size() && isAsciiDigit(s[k])) ++k;
        fracDigits = k - j - 1;
        if (intDigits || fracDigits) j = k;
    }
    if (!intDigits && !fracDigits) return i;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        std::size_t expStart = k;
        while (k < s.size() && isAsciiDigit(s[k])) ++k;
        // The exponent is taken only if it has digits, so "1e+" ends right after the 1.
        if (k > expStart) j = k;
    }
    return j;
}

// Expects a span found by scanNumber with digitsOnly: an optional sign and then only digits. Other
// characters are not checked for and would be taken as digit values.
std::int64_t parseSaturating(std::string_view s, std::size_t begin, std::size_t end) {
    bool negative = false;
    std::size_t i = begin;
    if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The negative range reaches one further than the positive one, so the magnitude may be 2^63
    // when there is a minus sign.
    std::uint64_t limit = negative ? (std::uint64_t(INT64_MAX) + 1) : std::uint64_t(INT64_MAX);
    std::uint64_t v = 0;
    for (; i < end; ++i) {
        std::uint64_t d = std::uint64_t(s[i] - '0');
        // Tests v * 10 + d > limit without computing it, as the product could wrap. With v =
        // 922337203685477580 and a positive limit, d = 7 still fits and d = 8 saturates.
        if (v > (limit - d) / 10) {
            v = limit;
            break;
        }
        v = v * 10 + d;
    }
    // The magnitude 2^63 does not fit in int64_t, so it cannot be cast and negated and is returned
    // as INT64_MIN directly.
    if (negative) return v == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(v);
    return static_cast<std::int64_t>(v);
}

double parseDouble(std::string_view s, std::size_t begin, std::size_t end) {
    bool negative = false;
    std::size_t i = begin;
    // from_chars does not accept a leading plus, so the sign is taken off here and applied at the
    // end. This also keeps the sign of "-0".
    if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    double v = 0;
    auto r = std::from_chars(s.data() + i, s.data() + end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow → HUGE_VAL; underflow → 0 (strtod's answers).
        std::size_t e = std::string_view(s.data() + i, end - i).find_first_of("eE");
        // Reading the byte after the "e" stays inside the span because scanNumber includes an
        // exponent only when it has digits.
        bool bigExponent = e != std::string_view::npos && s[i + e + 1] != '-';
        v = bigExponent || e == std::string_view::npos ? HUGE_VAL : 0.0;
    } else if (r.ec != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

// Gives -1 for anything that is not a hex digit; callers must test for it before combining two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool legacyUrlAllowed(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isAsciiDigit(c)) return true;
    // strchr also finds the terminating zero, hence the separate test for '\0'. The percent sign
    // is not in the list, so text that is already escaped is escaped again: "%20" becomes "%2520".
    return std::strchr("!#$&'()*+,-./:;=?@_~", c) != nullptr && c != '\0';
}

const char kHexUpper[] = "0123456789ABCDEF";
const char kHexLower[] = "0123456789abcdef";

}  // namespace

// ---------------------------------------------------------------- UTF-16 view

std::size_t utf16Length(std::string_view s) {
    // Must count as next and unitsOf do, or indexes from the other functions would not match this
    // length. An invalid byte is one unit and only four-byte sequences take two: U+0061, U+20AC,
    // U+1F600 fill 8 bytes and count 4 units.
    std::size_t units = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII fast path.
        if (p[i] < 0x80) {
            ++units;
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t len = decodeOne(p + i, n - i, cp);
        if (len == 0) {
            ++units;
            ++i;
        } else {
            units += len == 4 ? 2 : 1;
            i += len;
        }
    }
    return units;
}

// Decodes from the start on every call, so a loop over all indexes takes quadratic time. An index
// past the end gives 0, which a real U+0000 gives as well.
char16_t characterAtIndex(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        std::size_t u = unitsOf(cp);
        if (index < pos + u) {
            char16_t a, b;
            unitsPair(cp, a, b);
            return index == pos ? a : b;
        }
        pos += u;
        i += len;
    }
    return 0;
}

std::string substring(std::string_view s, Range r) {
    std::size_t start = r.location;
    std::size_t end = r.length > kNotFound ? kNotFound : start + r.length;
    if (start >= end) return {};
    std::string out;
    std::size_t pos = 0;
    std::size_t i = 0;
    // Skip to the start quickly.
    while (i < s.size() && pos < start) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        std::size_t u = unitsOf(cp);
        // pos then stays before start, which makes the main loop treat this pair as cut. Taking
        // units 2 and 3 of "a", U+1F600, "b" gives U+FFFD and "b".
        if (pos + u > start) break;  // start falls inside a pair
        pos += u;
        i += len;
    }
    // Marks the start of the bytes not yet copied. Whole characters are only stepped over and
    // later copied as one run, so invalid bytes inside the range come through unchanged.
    std::size_t from = i;
    while (i < s.size() && pos < end) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        std::size_t u = unitsOf(cp);
        if (pos >= start && pos + u <= end) {
            pos += u;
            i += len;
            continue;
        }
        // A pair cut by the range: flush the whole characters so far, then a
        // replacement for the half inside.
        out.append(s.substr(from, i - from));
        appendUtf8(out, kReplacement);
        pos += u;
        i += len;
        from = i;
    }
    out.append(s.substr(from, i - from));
    return out;
}

std::string substringFromIndex(std::string_view s, std::size_t index) { return substring(s, Range{index, kNotFound}); }

std::string substringToIndex(std::string_view s, std::size_t index) { return substring(s, Range{0, index}); }

// Rounds down to a character boundary. In "a", U+1F600, "b", index 3 gives byte 5, but index 2,
// the middle of the pair, gives byte 1. An index past the end gives s.size().
std::size_t utf8Offset(std::string_view s, std::size_t utf16Index) {
    std::size_t pos = 0;
    std::size_t i = 0;
    while (i < s.size() && pos < utf16Index) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        std::size_t u = unitsOf(cp);
        if (pos + u > utf16Index) break;
        pos += u;
        i += len;
    }
    return i;
}

// The inverse of utf8Offset, also rounding down: in "a", U+1F600, "b", byte 5 gives unit 3 and
// byte 3 gives unit 1. Offsets past the end are clamped.
std::size_t utf16Index(std::string_view s, std::size_t offset) {
    offset = std::min(offset, s.size());
    std::size_t pos = 0;
    for (std::size_t i = 0; i < offset;) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        if (i + len > offset) break;  // the offset lies inside this character
        pos += unitsOf(cp);
        i += len;
    }
    return pos;
}

bool containsSurrogatePair(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += next(s, i, cp);
        if (cp >= 0x10000) return true;
    }
    return false;
}

Range rangeOfComposedCharacterSequenceAtIndex(std::string_view s, std::size_t index) {
    struct Cp {
        char32_t cp;
        std::size_t pos;
        std::size_t units;
    };
    // All code points are decoded first, with their UTF-16 positions, so that the grouping below
    // can look at neighbours in both directions.
    std::vector<Cp> cps;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        cps.push_back({cp, pos, unitsOf(cp)});
        pos += unitsOf(cp);
        i += len;
    }
    if (cps.empty()) return Range{0, 0};
    // An index past the end selects the last sequence. pos is at least 1 here because the empty
    // case has returned already.
    if (index >= pos) index = pos - 1;
    std::size_t k = 0;
    while (k < cps.size()) {
        std::size_t begin = k;
        std::size_t j = k + 1;
        // Joins two regional indicators at most, so two flags in a row remain two sequences of 4
        // units each: index 5 gives location 4, length 4.
        if (isRegionalIndicator(cps[k].cp) && j < cps.size() && isRegionalIndicator(cps[j].cp)) ++j;
        while (j < cps.size()) {
            // The joiner itself was taken in as an extender; whatever follows it is then accepted
            // without further tests. U+1F468, U+200D, U+1F4BB thus form one sequence of 2 + 1 + 2
            // = 5 units.
            if (cps[j - 1].cp == 0x200D) {
                ++j;  // the character joined by a ZWJ
                continue;
            }
            if (isExtender(cps[j].cp)) {
                ++j;
                continue;
            }
            break;
        }
        std::size_t from = cps[begin].pos;
        std::size_t to = cps[j - 1].pos + cps[j - 1].units;
        if (index < to) return Range{from, to - from};
        k = j;
    }
    return Range{index, 1};
}

// ---------------------------------------------------------------- encodings

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    // The byte count is enough room: one unit comes from one to three bytes, and two units come
    // from four.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += next(s, i, cp);
        char16_t a, b;
        unitsPair(cp, a, b);
        out.push_back(a);
        if (cp >= 0x10000) out.push_back(b);
    }
    return out;
}

namespace {
// The two modes differ only for a surrogate without its partner: strict gives up with nullopt,
// otherwise U+FFFD takes its place.
std::optional<std::string> fromUtf16(std::u16string_view s, bool strict) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isSurrogate(c)) {
            if (strict) return std::nullopt;
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}
}  // namespace

// The result can be dereferenced without a test because only strict mode returns nullopt.
std::string toUtf8(std::u16string_view s) { return *fromUtf16(s, false); }

std::optional<std::string> toUtf8Strict(std::u16string_view s) { return fromUtf16(s, true); }

std::string fromCodePoint(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t len = decodeOne(p + i, n - i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::optional<std::string> decodeUtf8(std::string_view bytes) {
    if (!isValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

namespace {
// Copies the valid UTF-8 sequences of `s`; each invalid byte is dropped or,
// with a replacement, written as that character.
std::string keepValidUtf8(std::string_view s, std::optional<char32_t> replacement) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = decodeOne(p + i, s.size() - i, cp);
        // decodeOne is used instead of next so that a bad byte can be told apart from a real
        // U+FFFD in the text, which is kept.
        if (len == 0) {
            if (replacement) appendUtf8(out, *replacement);
            ++i;
            continue;
        }
        out.append(s.data() + i, len);
        i += len;
    }
    return out;
}
}  // namespace

std::string dropInvalidUtf8(std::string_view s) { return keepValidUtf8(s, std::nullopt); }

std::string replaceInvalidUtf8(std::string_view s) { return keepValidUtf8(s, kReplacement); }

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The loop variable must be unsigned: byte E9 has to become U+00E9, written as C3 A9. A
    // negative char would turn into a huge code point and be replaced.
    for (unsigned char c : bytes) appendUtf8(out, c);
    return out;
}

namespace {
// Writes one byte per code point up to max. Lossy mode leaves out what does not fit, with no
// substitute, and never returns nullopt, which is why the lossy wrappers dereference directly.
std::optional<std::string> narrow(std::string_view s, char32_t max, bool lossy) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = decodeOne(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, cp);
        if (len == 0 || cp > max) {
            if (!lossy) return std::nullopt;
            // A character above max is skipped as a whole, an invalid sequence only by one byte.
            i += len ? len : 1;
            continue;
        }
        out.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
        i += len;
    }
    return out;
}
}  // namespace

std::optional<std::string> utf8ToLatin1(std::string_view s) { return narrow(s, 0xFF, false); }
std::string utf8ToLatin1Lossy(std::string_view s) { return *narrow(s, 0xFF, true); }
std::optional<std::string> utf8ToAscii(std::string_view s) { return narrow(s, 0x7F, false); }
std::string utf8ToAsciiLossy(std::string_view s) { return *narrow(s, 0x7F, true); }

void forEachCodePoint(std::string_view s, const std::function<void(char32_t, std::size_t, std::size_t)>& fn) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        // The callback receives the byte offset and byte length, not UTF-16 positions. An invalid
        // byte arrives as U+FFFD with length 1.
        fn(cp, i, len);
        i += len;
    }
}

// ---------------------------------------------------------------- searching

bool hasPrefix(std::string_view s, std::string_view prefix) { return !prefix.empty() && s.starts_with(prefix); }

// ends_with is true for an empty suffix; the extra test makes the answer false, in line with
// hasPrefix and contains.
bool hasSuffix(std::string_view s, std::string_view suffix) { return !suffix.empty() && s.ends_with(suffix); }

Range rangeOfString(std::string_view s, std::string_view needle, bool backwards) {
    if (needle.empty()) return Range::notFound();
    // Searching bytes is enough for well-formed text, since a lead byte never equals a
    // continuation byte and a match cannot begin inside a character. Only the result is converted
    // to UTF-16 units.
    std::size_t at = backwards ? s.rfind(needle) : s.find(needle);
    if (at == std::string_view::npos) return Range::notFound();
    return Range{utf16Index(s, at), utf16Length(needle)};
}

Range rangeOfStringCaseInsensitive(std::string_view s, std::string_view needle) {
    if (needle.empty() || needle.size() > s.size()) return Range::notFound();
    // Windows of the needle's byte length suffice because equalsIgnoringCase folds ASCII letters
    // only, which never changes the length. Accented letters must match exactly.
    for (std::size_t i = 0; i + needle.size() <= s.size(); ++i) {
        if (equalsIgnoringCase(s.substr(i, needle.size()), needle)) return Range{utf16Index(s, i), utf16Length(needle)};
    }
    return Range::notFound();
}

bool contains(std::string_view s, std::string_view needle) { return !needle.empty() && s.find(needle) != std::string_view::npos; }

std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would be found at start again and again without moving forward, so the
    // whole string is returned as one part.
    if (separator.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        // Neighbouring separators give empty parts, so n separators produce n + 1 parts: "a,,b"
        // becomes "a", "" and "b".
        out.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> componentsSeparatedByCharacters(std::string_view s, std::string_view asciiSet) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The end of the string is treated as one more separator, which adds the last part; testing
    // for it first keeps s[i] in range. The set is matched byte by byte, so it must hold ASCII
    // only.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || asciiSet.find(s[i]) != std::string_view::npos) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

std::string replaceOccurrences(std::string_view s, std::string_view target, std::string_view replacement) {
    // Without this an empty target would match at the same place forever.
    if (target.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(target, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(replacement);
        // The search goes on after the match in the source, so inserted text is never searched:
        // replacing "aa" with "a" in "aaa" gives "aa".
        start = at + target.size();
    }
    out.append(s.substr(start));
    return out;
}

// ---------------------------------------------------------------- classes

bool isWhitespace(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isWhitespaceOrNewline(char32_t c) {
    return isWhitespace(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isDecimalDigit(char32_t c) {
    // Each entry is the zero of a script whose ten digits follow one another, so U+0663 matches
    // through 0x660.
    static constexpr char32_t zeros[] = {
        0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,
        0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
        0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
        0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450,
        0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x16A60, 0x16B50, 0x1E950,
    };
    for (char32_t z : zeros) {
        if (c >= z && c <= z + 9) return true;
    }
    // The mathematical digits are five styles of ten in one unbroken run of 50, so a single range
    // test covers them.
    return c >= 0x1D7CE && c <= 0x1D7FF;
}

std::string trimCharacters(std::string_view s, const std::function<bool(char32_t)>& inSet) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        char32_t cp;
        std::size_t len = next(s, begin, cp);
        if (!inSet(cp)) break;
        begin += len;
    }
    // Starts at begin, so a string made up entirely of characters in the set gives an empty
    // result. For " a b ", begin is 1 and end becomes 4, which keeps the inner space.
    std::size_t end = begin;
    // Walk forward, remembering the end of the last character not in the set.
    for (std::size_t i = begin; i < s.size();) {
        char32_t cp;
        std::size_t len = next(s, i, cp);
        i += len;
        if (!inSet(cp)) end = i;
    }
    return std::string(s.substr(begin, end - begin));
}

std::string trimWhitespace(std::string_view s) { return trimCharacters(s, isWhitespace); }

std::string trimWhitespaceAndNewlines(std::string_view s) { return trimCharacters(s, isWhitespaceOrNewline); }

// ---------------------------------------------------------------- case

namespace {
// Maps one code point to one code point for ASCII, Latin-1, basic Greek, Cyrillic and full-width
// letters; others are returned as they are. The exclusions inside the ranges are the
// multiplication sign D7 and the unassigned 3A2.
char32_t lowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This Cyrillic block lies 80 away from its lower case, not 32: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}
char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Leaves out the division sign F7, and stops before FF, whose capital is U+0178 and not 32
    // lower. The Greek range below likewise passes over the final sigma, 3C2.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}
std::string mapCase(std::string_view s, char32_t (*fn)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        if (p[i] < 0x80) {
            // The result is stored as a single byte, so fn must map ASCII to ASCII.
            out.push_back(static_cast<char>(fn(p[i])));
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t len = decodeOne(p + i, s.size() - i, cp);
        if (len == 0) {
            out.push_back(s[i]);  // keep invalid bytes as they are
            ++i;
            continue;
        }
        char32_t m = fn(cp);
        if (m == cp) {
            out.append(s.data() + i, len);
        } else {
            appendUtf8(out, m);
        }
        i += len;
    }
    return out;
}
}  // namespace

std::string toLower(std::string_view s) { return mapCase(s, lowerOf); }

std::string toUpper(std::string_view s) { return mapCase(s, upperOf); }

// ---------------------------------------------------------------- comparing

namespace {
// Returns -1, 0 or 1, ordering by UTF-16 units after folding. This differs from code point order:
// U+1F600 sorts before U+FF21 because its first unit is D83D.
template <class Fold>
int compareUnits(std::string_view a, std::string_view b, Fold fold) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Fast path: identical ASCII bytes.
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            char32_t fa = fold(ca), fb = fold(cb);
            if (fa != fb) return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        char32_t x, y;
        // The two offsets move separately, since characters that fold alike may differ in byte
        // length. Invalid bytes compare as U+FFFD, so two different bad bytes count as equal.
        i += next(a, i, x);
        j += next(b, j, y);
        x = fold(x);
        y = fold(y);
        if (x == y) continue;
        char16_t x1, x2, y1, y2;
        unitsPair(x, x1, x2);
        unitsPair(y, y1, y2);
        if (x1 != y1) return x1 < y1 ? -1 : 1;
        // Same high surrogate (both supplementary): compare the low ones.
        return x2 < y2 ? -1 : 1;
    }
    // One string is a prefix of the other here, and the longer one sorts last.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}
}  // namespace

int compare(std::string_view a, std::string_view b) {
    return compareUnits(a, b, [](char32_t c) { return c; });
}

int caseInsensitiveCompare(std::string_view a, std::string_view b) {
    // Folding goes to lower case, which decides where the characters between "Z" and "a" fall: "_"
    // (0x5F) sorts before "Z", folded to 0x7A.
    return compareUnits(a, b, [](char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

int numericCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && isAsciiDigit(a[ie])) ++ie;
            while (je < b.size() && isAsciiDigit(b[je])) ++je;
            // Leading zeros are skipped, but one digit is always left, so "000" compares as "0".
            // "file007" and "file7" are therefore equal.
            std::size_t ia = i, jb = j;
            while (ia + 1 < ie && a[ia] == '0') ++ia;
            while (jb + 1 < je && b[jb] == '0') ++jb;
            std::size_t la = ie - ia, lb = je - jb;
            // Without leading zeros the longer run is the larger number, and equal lengths compare
            // digit by digit. Nothing is converted, so digit runs of any length work: "a10" sorts
            // after "a9".
            if (la != lb) return la < lb ? -1 : 1;
            int c = a.substr(ia, la).compare(b.substr(jb, lb));
            if (c != 0) return c < 0 ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        // One code point each, in UTF-16 unit order.
        char32_t x, y;
        std::size_t li = next(a, i, x), lj = next(b, j, y);
        if (x != y) {
            char16_t x1, x2, y1, y2;
            unitsPair(x, x1, x2);
            unitsPair(y, y1, y2);
            if (x1 != y1) return x1 < y1 ? -1 : 1;
            return x2 < y2 ? -1 : 1;
        }
        i += li;
        j += lj;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// ---------------------------------------------------------------- numbers

std::int64_t integerValue(std::string_view s) {
    // Text after the number is ignored: " 42abc" gives 42. No number at all gives 0, the same as a
    // real "0"; scanWholeInteger can tell them apart.
    std::size_t i = skipSpace(s);
    std::size_t end = scanNumber(s, i, true);
    if (end == i) return 0;
    return parseSaturating(s, i, end);
}

std::int32_t intValue(std::string_view s) {
    std::int64_t v = integerValue(s);
    // Saturates again at 32 bits, since a plain cast would wrap: "3000000000" gives 2147483647.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

double doubleValue(std::string_view s) {
    std::size_t i = skipSpace(s);
    std::size_t end = scanNumber(s, i, false);
    if (end == i) return 0.0;
    return parseDouble(s, i, end);
}

float floatValue(std::string_view s) { return static_cast<float>(doubleValue(s)); }

// The first character after an optional sign and any zeros decides. "yes", "True" and "007" are
// true; "no", "0" and "0.5" are false, the last because a point follows the zero.
bool boolValue(std::string_view s) {
    std::size_t i = skipSpace(s);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

namespace {
// True when nothing but white space follows `from`.
bool onlyWhitespaceFrom(std::string_view s, std::size_t from) {
    for (std::size_t k = from; k < s.size();) {
        char32_t cp;
        std::size_t len = next(s, k, cp);
        if (!isWhitespaceOrNewline(cp)) return false;
        k += len;
    }
    return true;
}
}  // namespace

std::optional<std::int64_t> scanWholeInteger(std::string_view s) {
    std::size_t i = skipSpace(s);
    std::size_t end = scanNumber(s, i, true);
    // White space may surround the number but nothing else may: "42 " gives 42, "42x" and "" give
    // nullopt. A number too large for 64 bits still saturates and is not rejected.
    if (end == i || !onlyWhitespaceFrom(s, end)) return std::nullopt;
    return parseSaturating(s, i, end);
}

std::optional<double> scanWholeDouble(std::string_view s) {
    std::size_t i = skipSpace(s);
    std::size_t end = scanNumber(s, i, false);
    // In "1.5e" scanNumber stops before the "e", which is then left over and makes the result
    // nullopt.
    if (end == i || !onlyWhitespaceFrom(s, end)) return std::nullopt;
    return parseDouble(s, i, end);
}

// ---------------------------------------------------------------- percent escaping

std::string percentEncode(std::string_view s, const std::function<bool(char)>& allowed) {
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // The callback is asked about ASCII only. Bytes from 0x80 up are escaped whatever it would
        // say, so U+00E9 becomes "%C3%A9".
        if (u < 0x80 && allowed(c)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHexUpper[u >> 4]);
            out.push_back(kHexUpper[u & 0xF]);
        }
    }
    return out;
}

std::string addingPercentEscapes(std::string_view s) { return percentEncode(s, legacyUrlAllowed); }

std::string addingPercentEscapes(std::string_view s, std::string_view alsoEscape, std::string_view leaveUnescaped) {
    return percentEncode(s, [&](char c) {
        // Tested first, so a character in both lists stays unescaped.
        if (leaveUnescaped.find(c) != std::string_view::npos) return true;
        if (alsoEscape.find(c) != std::string_view::npos) return false;
        return legacyUrlAllowed(c);
    });
}

namespace {
std::optional<std::string> unescape(std::string_view s, bool plus) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Both hex digits must be present, so "%4" at the end makes the whole call fail.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]);
            int lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (plus && c == '+') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    // Checked once everything is decoded, because one character may span several escapes: "%C3%A9"
    // is valid, "%C3" alone is not.
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}
}  // namespace

std::optional<std::string> replacingPercentEscapes(std::string_view s) { return unescape(s, false); }

std::optional<std::string> replacingPercentEscapesAndPlus(std::string_view s) { return unescape(s, true); }

// ---------------------------------------------------------------- hex

std::string toHex(std::string_view bytes, bool upperCase) {
    const char* digits = upperCase ? kHexUpper : kHexLower;
    std::string out;
    out.resize(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte must be unsigned before it is split, as a negative char would give an index
        // outside the digit table.
        auto u = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = digits[u >> 4];
        out[2 * i + 1] = digits[u & 0xF];
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    // Two digits make one byte, so an odd length is refused. Empty input gives an empty string,
    // and spaces or a "0x" prefix give nullopt.
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.resize(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int hi = hexValue(hex[2 * i]), lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace base::text
