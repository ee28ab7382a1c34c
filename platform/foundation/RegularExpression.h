#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Text.h"

namespace fnd {

enum class RegexOption : unsigned {
    None = 0,
    CaseInsensitive = 1u << 0,
    AllowCommentsAndWhitespace = 1u << 1,
    DotMatchesLineSeparators = 1u << 3,
    AnchorsMatchLines = 1u << 4,
};
constexpr RegexOption operator|(RegexOption a, RegexOption b) {
    return static_cast<RegexOption>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// One match: the whole match and each capture group, in UTF-16 units as the
// platform counts text positions. A group that took no part in the match has
// the range base::Range::notFound() and no text.
struct TextCheckingResult {
    std::vector<base::Range> ranges;                      // [0] is the whole match
    std::vector<std::optional<std::string>> texts;  // UTF-8 text of each range

    std::size_t numberOfRanges() const { return ranges.size(); }
    base::Range range() const { return ranges.empty() ? base::Range::notFound() : ranges[0]; }
    base::Range rangeAtIndex(std::size_t index) const {
        return index < ranges.size() ? ranges[index] : base::Range::notFound();
    }
    // The text of group `index` (0 = whole match); nothing when it took no part.
    std::optional<std::string> group(std::size_t index) const {
        return index < texts.size() ? texts[index] : std::nullopt;
    }
};

// A compiled ICU regular expression, the platform's own engine: possessive
// quantifiers, \p{...}, set operations ([\S&&[^,]]), Unicode \w, ranges such
// as [一-龥]. Immutable once built and safe to share between threads.
class RegularExpression {
public:
    // Nothing when the pattern does not compile.
    static std::shared_ptr<RegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                          RegexOption options = RegexOption::None);
    ~RegularExpression();
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    const std::string& pattern() const { return pattern_; }

    std::optional<TextCheckingResult> firstMatchInString(std::string_view text) const;
    std::vector<TextCheckingResult> matchesInString(std::string_view text) const;
    std::size_t numberOfMatchesInString(std::string_view text) const;
    // Whether the whole text matches, as a "SELF MATCHES" predicate asks.
    bool matchesEntireString(std::string_view text) const;
    // Each match replaced by the template, where $0..$9 stand for groups.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view replacementTemplate) const;

private:
    struct Compiled;
    RegularExpression(std::string pattern, std::unique_ptr<Compiled> compiled);
    std::string pattern_;
    std::unique_ptr<Compiled> compiled_;
};

// The platform predicate "SELF MATCHES %@": true when the pattern matches the
// whole text; false when it does not or the pattern does not compile.
bool textMatchesPattern(std::string_view text, std::string_view pattern, RegexOption options = RegexOption::None);

}  // namespace fnd
