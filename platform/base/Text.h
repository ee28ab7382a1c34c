#pragma once

// Text helpers: texts are UTF-8 std::string, but lengths, indexes and ranges
// count UTF-16 units, as NSString does (an emoji outside the BMP is 2 units,
// "好" is 1 unit and 3 bytes). Functions take std::string_view and never
// throw; out-of-range indexes are clamped (documented per function) where
// the platform would raise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// NSNotFound.
inline constexpr std::size_t kNotFound = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

// NSRange: a location and a length, in UTF-16 units.
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr std::size_t end() const { return location + length; }  // NSMaxRange
    constexpr bool found() const { return location != kNotFound; }
    constexpr bool contains(std::size_t index) const { return index >= location && index < location + length; }
    constexpr bool operator==(const Range&) const = default;
    static constexpr Range notFound() { return Range{kNotFound, 0}; }
};

namespace text {

// ---- UTF-16 view of UTF-8 text ----
// Invalid UTF-8 bytes count as one unit each (U+FFFD) wherever the text is
// decoded.

std::size_t utf16Length(std::string_view s);
// The UTF-16 unit at index (characterAtIndex:); 0 when out of range.
char16_t characterAtIndex(std::string_view s, std::size_t index);
// Substring by UTF-16 units (substringWithRange:). The range is clamped to
// the text. A cut through a surrogate pair leaves a lone half, which UTF-8
// cannot hold: it becomes U+FFFD (so lengths still add up).
std::string substring(std::string_view s, Range r);
std::string substringFromIndex(std::string_view s, std::size_t index);
std::string substringToIndex(std::string_view s, std::size_t index);
// Byte offset of a UTF-16 unit index (clamped to the size); an index inside
// a surrogate pair gives the start of the pair's code point.
std::size_t utf8Offset(std::string_view s, std::size_t utf16Index);
// UTF-16 index of a byte offset (clamped); an offset inside a character's
// bytes gives that character's index.
std::size_t utf16Index(std::string_view s, std::size_t utf8Offset);

inline constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline constexpr bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// True when the text holds a character outside the BMP (a surrogate pair
// in UTF-16: most emoji).
bool containsSurrogatePair(std::string_view s);
// rangeOfComposedCharacterSequenceAtIndex: the whole surrogate pair, plus
// following combining marks (U+0300–036F, U+1AB0–1AFF, U+1DC0–1DFF,
// U+20D0–20FF, U+FE20–FE2F), variation selectors, emoji skin-tone
// modifiers, zero-width joiner sequences and regional-indicator pairs.
// Index clamped to the last unit; empty text → {0, 0}.
Range rangeOfComposedCharacterSequenceAtIndex(std::string_view s, std::size_t index);

// ---- encodings ----
// UTF-8 → UTF-16; invalid bytes become U+FFFD.
std::u16string toUtf16(std::string_view s);
// UTF-16 → UTF-8; lone surrogates become U+FFFD.
std::string toUtf8(std::u16string_view s);
// UTF-16 → UTF-8, or nothing when there is a lone surrogate
// (dataUsingEncoding:NSUTF8StringEncoding without lossy conversion).
std::optional<std::string> toUtf8Strict(std::u16string_view s);
// A code point → UTF-8 (invalid code points → U+FFFD).
std::string fromCodePoint(char32_t c);
// Well-formed UTF-8 (no overlongs, no surrogates, ≤ U+10FFFF)?
bool isValidUtf8(std::string_view s);
// initWithData:encoding:NSUTF8StringEncoding — the text, or nothing when the
// bytes are not valid UTF-8.
std::optional<std::string> decodeUtf8(std::string_view bytes);
// The legacy lossy conversion ("allowLossyConversion:YES", 1.112 / 1.125):
// invalid sequences are dropped, the rest kept.
std::string dropInvalidUtf8(std::string_view s);
// Invalid sequences replaced with U+FFFD instead.
std::string replaceInvalidUtf8(std::string_view s);
// ISO-8859-1 bytes → UTF-8 (every byte is a code point); and back, nothing
// when a character is above U+00FF (lossy: dropped).
std::string latin1ToUtf8(std::string_view bytes);
std::optional<std::string> utf8ToLatin1(std::string_view s);
std::string utf8ToLatin1Lossy(std::string_view s);
// ASCII only: nothing when a byte is ≥ 0x80 (lossy: dropped).
std::optional<std::string> utf8ToAscii(std::string_view s);
std::string utf8ToAsciiLossy(std::string_view s);

// Calls fn(codePoint, byteOffset, byteLength) for each code point (invalid
// bytes as U+FFFD, one byte each).
void forEachCodePoint(std::string_view s, const std::function<void(char32_t, std::size_t, std::size_t)>& fn);

// ---- searching and cutting ----
// As the platform: an empty prefix or suffix is never found (false).
bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);
// rangeOfString: — the first (or, backwards, the last) occurrence in UTF-16
// units; Range::notFound() when absent or the needle is empty.
Range rangeOfString(std::string_view s, std::string_view needle, bool backwards = false);
// Case-insensitive (ASCII) variant (NSCaseInsensitiveSearch).
Range rangeOfStringCaseInsensitive(std::string_view s, std::string_view needle);
bool contains(std::string_view s, std::string_view needle);
// componentsSeparatedByString: — empty separator → {s}; "a,,b" → {"a","","b"};
// "" → {""}.
std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator);
// Split on any of the given ASCII characters (componentsSeparatedByCharactersInSet:).
std::vector<std::string> componentsSeparatedByCharacters(std::string_view s, std::string_view asciiSet);
// componentsJoinedByString:
std::string join(const std::vector<std::string>& parts, std::string_view separator);
// stringByReplacingOccurrencesOfString:withString: — empty target → s.
std::string replaceOccurrences(std::string_view s, std::string_view target, std::string_view replacement);

// ---- character classes and trimming ----
// whitespaceCharacterSet: Unicode Zs plus tab.
bool isWhitespace(char32_t c);
// whitespaceAndNewlineCharacterSet: the above plus U+000A–000D, U+0085,
// U+2028, U+2029.
bool isWhitespaceOrNewline(char32_t c);
// decimalDigitCharacterSet (Unicode Nd: ASCII, Arabic-Indic, Devanagari …,
// full-width digits).
bool isDecimalDigit(char32_t c);
std::string trimWhitespace(std::string_view s);
std::string trimWhitespaceAndNewlines(std::string_view s);
std::string trimCharacters(std::string_view s, const std::function<bool(char32_t)>& inSet);

// ---- case ----
// lowercaseString / uppercaseString: ASCII letters and Latin-1, Greek and
// Cyrillic basic letters are mapped; everything else is kept.
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);

// ---- comparing (results as NSComparisonResult: -1, 0, 1) ----
// compare: — literal, UTF-16 unit order (not code point order: U+FF01 sorts
// after an emoji's high surrogate… i.e. D800–DFFF sort below E000–FFFF).
int compare(std::string_view a, std::string_view b);
// caseInsensitiveCompare: (ASCII folding, then UTF-16 unit order).
int caseInsensitiveCompare(std::string_view a, std::string_view b);
// compare:options:NSNumericSearch — runs of ASCII digits compare by numeric
// value ("a2" < "a10"); equal values with different leading zeros compare
// as equal there; everything else in UTF-16 unit order.
int numericCompare(std::string_view a, std::string_view b);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// ---- numbers in text (NSString's lenient readers) ----
// Leading whitespace (and newlines) skipped, then an optional sign and the
// leading digits; saturating at the type's limits; 0 when no number.
std::int32_t intValue(std::string_view s);
std::int64_t integerValue(std::string_view s);
// Leading decimal number with optional fraction and exponent ("7.1.2" →
// 7.1, ".5" → 0.5, "1e3x" → 1000); no hex, inf or nan; 0 when none.
double doubleValue(std::string_view s);
float floatValue(std::string_view s);
// NSString -boolValue: skip whitespace, an optional sign and leading zeros;
// then 'Y', 'y', 'T', 't' or a digit 1-9 → true.
bool boolValue(std::string_view s);
// NSScanner scanInteger: followed by isAtEnd: the whole text (surrounding
// whitespace and newlines allowed) is one integer; nothing otherwise.
std::optional<std::int64_t> scanWholeInteger(std::string_view s);
// The same for a decimal number (scanDouble: + isAtEnd).
std::optional<double> scanWholeDouble(std::string_view s);

// ---- percent escaping ----
// stringByAddingPercentEscapesUsingEncoding:NSUTF8StringEncoding (legacy,
// whole URL): keeps ASCII letters, digits and !#$&'()*+,-./:;=?@_~ ; escapes
// everything else (space, %, "<>[\]^`{|}, controls, non-ASCII bytes) as
// %XX with upper-case hex.
std::string addingPercentEscapes(std::string_view s);
// CFURLCreateStringByAddingPercentEscapes(…, leaveUnescaped,
// legalURLCharactersToBeEscaped, UTF-8): the legacy rule, plus every ASCII
// character of `alsoEscape` escaped, minus those of `leaveUnescaped`.
std::string addingPercentEscapes(std::string_view s, std::string_view alsoEscape, std::string_view leaveUnescaped = {});
// stringByAddingPercentEncodingWithAllowedCharacters: with an explicit set
// of allowed ASCII characters (letters and digits always allowed only when
// listed — pass them).
std::string percentEncode(std::string_view s, const std::function<bool(char)>& allowed);
// stringByReplacingPercentEscapesUsingEncoding:NSUTF8StringEncoding — nothing
// when the decoded bytes are not valid UTF-8 or a '%' is not followed by two
// hex digits.
std::optional<std::string> replacingPercentEscapes(std::string_view s);
// The same, but a '+' becomes a space first (form decoding).
std::optional<std::string> replacingPercentEscapesAndPlus(std::string_view s);

// ---- hex ----
std::string toHex(std::string_view bytes, bool upperCase = false);
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace text
}  // namespace base
