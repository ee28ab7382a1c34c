/*
 * Compiles patterns with ICU and runs searches, whole-text tests and replacements over UTF-8 text.
 * A pattern is compiled once into a RegularExpression; each operation then builds a short-lived
 * Matcher, which clones the compiled pattern and holds the text as UTF-16. Matches are copied out
 * as UTF-16 ranges with UTF-8 text, so results outlive the Matcher. ICU errors surface as ordinary
 * return values: null, no match, or the input text unchanged.
 */
#include "platform/foundation/RegularExpression.h"

#include <unicode/uregex.h>

#include "platform/foundation/internal/Icu.h"

namespace fnd {
namespace {

struct RegexDeleter {
    void operator()(URegularExpression* regex) const { uregex_close(regex); }
};
using RegexPtr = std::unique_ptr<URegularExpression, RegexDeleter>;

// Options are translated one by one because the bit values differ: AllowCommentsAndWhitespace is 2
// here, while 2 means case-insensitive to ICU.
uint32_t toIcuFlags(RegexOption options) {
    auto has = [options](RegexOption o) { return (static_cast<unsigned>(options) & static_cast<unsigned>(o)) != 0; };
    uint32_t flags = 0;
    if (has(RegexOption::CaseInsensitive)) flags |= UREGEX_CASE_INSENSITIVE;
    if (has(RegexOption::AllowCommentsAndWhitespace)) flags |= UREGEX_COMMENTS;
    if (has(RegexOption::DotMatchesLineSeparators)) flags |= UREGEX_DOTALL;
    if (has(RegexOption::AnchorsMatchLines)) flags |= UREGEX_MULTILINE;
    return flags;
}

// A matcher over one text: the compiled pattern is cloned per use because
// an ICU matcher carries the state of its current search.
class Matcher {
public:
    // Any failure leaves regex_ null, so callers must check ok() before using the other methods.
    Matcher(URegularExpression* compiled, std::string_view text) : text_(icu::toUtf16(text)) {
        UErrorCode status = U_ZERO_ERROR;
        regex_.reset(uregex_clone(compiled, &status));
        if (U_FAILURE(status)) {
            regex_.reset();
            return;
        }
        // ICU keeps a pointer to this buffer instead of copying it, so text_ must stay unchanged
        // and in place while regex_ is in use.
        uregex_setText(regex_.get(), text_.data(), static_cast<int32_t>(text_.size()), &status);
        if (U_FAILURE(status)) {
            regex_.reset();
        }
    }

    bool ok() const { return regex_ != nullptr; }

    // Continues from the end of the previous match, so repeated calls walk the text; an ICU error
    // counts as no further match.
    bool findNext() {
        UErrorCode status = U_ZERO_ERROR;
        return uregex_findNext(regex_.get(), &status) && U_SUCCESS(status);
    }

    // The match must reach the end of the text, so a|ab accepts "ab" although its first
    // alternative covers only one character.
    bool matchesWhole() {
        UErrorCode status = U_ZERO_ERROR;
        return uregex_matches(regex_.get(), 0, &status) && U_SUCCESS(status);
    }

    // Valid only after a successful find. For (a)|(b) on "b" it yields three entries: range 0 with
    // length 1, not found, then 0 with length 1 again.
    TextCheckingResult result() {
        TextCheckingResult result;
        UErrorCode status = U_ZERO_ERROR;
        int32_t groups = uregex_groupCount(regex_.get(), &status);
        // The group count excludes group 0, the whole match, hence the inclusive bound.
        for (int32_t group = 0; group <= groups && U_SUCCESS(status); ++group) {
            int32_t start = uregex_start(regex_.get(), group, &status);
            int32_t end = uregex_end(regex_.get(), group, &status);
            // ICU reports a start of -1 for a group that took no part; pushing placeholders to
            // both vectors keeps their indexes aligned with group numbers.
            if (start < 0 || U_FAILURE(status)) {
                result.ranges.push_back(base::Range::notFound());
                result.texts.push_back(std::nullopt);
                continue;
            }
            auto location = static_cast<std::size_t>(start);
            auto length = static_cast<std::size_t>(end - start);
            result.ranges.push_back(base::Range{location, length});
            result.texts.push_back(icu::toUtf8(std::u16string_view(text_).substr(location, length)));
        }
        return result;
    }

    URegularExpression* get() { return regex_.get(); }
    const std::u16string& text() const { return text_; }

private:
    // Declared before regex_ so that it is filled first and destroyed last.
    std::u16string text_;
    RegexPtr regex_;
};

}  // namespace

struct RegularExpression::Compiled {
    RegexPtr regex;
};

RegularExpression::RegularExpression(std::string pattern, std::unique_ptr<Compiled> compiled)
    : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {}

// Defined here because unique_ptr needs the complete Compiled type to delete it.
RegularExpression::~RegularExpression() = default;

std::shared_ptr<RegularExpression> RegularExpression::regularExpressionWithPattern(std::string_view pattern,
                                                                                   RegexOption options) {
    std::u16string source = icu::toUtf16(pattern);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    RegexPtr regex(uregex_open(source.data(), static_cast<int32_t>(source.size()), toIcuFlags(options), &parseError, &status));
    if (U_FAILURE(status) || !regex) {
        return nullptr;
    }
    auto compiled = std::make_unique<Compiled>();
    compiled->regex = std::move(regex);
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<RegularExpression>(new RegularExpression(std::string(pattern), std::move(compiled)));
}

std::optional<TextCheckingResult> RegularExpression::firstMatchInString(std::string_view text) const {
    Matcher matcher(compiled_->regex.get(), text);
    if (!matcher.ok() || !matcher.findNext()) {
        return std::nullopt;
    }
    return matcher.result();
}

std::vector<TextCheckingResult> RegularExpression::matchesInString(std::string_view text) const {
    std::vector<TextCheckingResult> results;
    Matcher matcher(compiled_->regex.get(), text);
    // A failed clone gives an empty list, the same as no matches.
    while (matcher.ok() && matcher.findNext()) {
        results.push_back(matcher.result());
    }
    return results;
}

std::size_t RegularExpression::numberOfMatchesInString(std::string_view text) const {
    return matchesInString(text).size();
}

bool RegularExpression::matchesEntireString(std::string_view text) const {
    Matcher matcher(compiled_->regex.get(), text);
    return matcher.ok() && matcher.matchesWhole();
}

std::string RegularExpression::stringByReplacingMatchesInString(std::string_view text,
                                                               std::string_view replacementTemplate) const {
    Matcher matcher(compiled_->regex.get(), text);
    if (!matcher.ok()) {
        return std::string(text);
    }
    std::u16string replacement = icu::toUtf16(replacementTemplate);
    UErrorCode status = U_ZERO_ERROR;
    // The first pass has no output buffer and only measures the result, so a buffer overflow
    // status is expected here.
    int32_t length = uregex_replaceAll(matcher.get(), replacement.data(), static_cast<int32_t>(replacement.size()),
                                       nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::string(text);
    }
    // One extra unit leaves room for ICU's terminating zero: a result of 3 units gets a buffer of
    // 4 and is trimmed back to 3 below.
    std::u16string out(static_cast<std::size_t>(length) + 1, u'\0');
    // The overflow status must be cleared, since ICU functions do nothing when handed a failure.
    status = U_ZERO_ERROR;
    uregex_reset(matcher.get(), 0, &status);
    length = uregex_replaceAll(matcher.get(), replacement.data(), static_cast<int32_t>(replacement.size()), out.data(),
                               static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    out.resize(static_cast<std::size_t>(length));
    return icu::toUtf8(out);
}

bool textMatchesPattern(std::string_view text, std::string_view pattern, RegexOption options) {
    // Compiles the pattern on every call; for repeated tests, keep a RegularExpression instead.
    auto regex = RegularExpression::regularExpressionWithPattern(pattern, options);
    return regex && regex->matchesEntireString(text);
}

}  // namespace fnd
