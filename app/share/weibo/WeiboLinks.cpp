/*
 * Decides what a tap or redirect inside the three circle pages leads to, and builds the list
 * addresses and titles those pages use. decideNavigation is the entry: it tests the gate, then the
 * report prefix, the load-report marker, the weibo base and last the web scheme, and the first
 * match settles the answer. A TakeLoadReport answer carries a dictionary meant for
 * applyLoadReport, which updates the caller's ListState and says what to show. Nothing is kept
 * between calls, so the caller must hold the gate, the base and the list state.
 */
#include "app/share/weibo/WeiboLinks.h"

#include <cctype>
#include <vector>

#include "app/network/NullSafe.h"
#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"

namespace weibo {

// The start is tested before substr because std::string_view::substr throws when it begins past
// the end.
std::string_view subStringFromRange(std::string_view text, std::size_t location, std::size_t length) {
    const std::size_t from = location + length;
    return from < text.size() ? text.substr(from) : std::string_view();
}

namespace {

constexpr std::string_view kReportPrefix = "http://report/";
constexpr std::string_view kLoadReportMarker = "onload:";
constexpr std::string_view kPresenterPage = "pageEmceeWeiboList";
constexpr std::string_view kPostPage = "pageWeiboDetail";

// An empty text still gives one empty part, so front() on the result is valid. Empty parts are
// kept: "a//b" gives "a", "" and "b". The parts are views, so the text must outlive them.
std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The text after `marker` in the first part that holds it.
std::optional<std::string> valueAfter(const std::vector<std::string_view>& parts, std::string_view marker) {
    for (std::string_view part : parts) {
        const std::size_t at = part.find(marker);
        if (at != std::string_view::npos) return std::string(subStringFromRange(part, at, marker.size()));
    }
    // Nothing means that no part holds the marker; a marker with no text behind it gives an empty
    // string instead.
    return std::nullopt;
}

// The decoded form of an address's tail; the raw tail when it does not
// decode (a lone "%"), so a malformed escape never loses the text.
std::string decodedTail(std::string_view raw) {
    auto decoded = base::text::replacingPercentEscapes(raw);
    return decoded ? *decoded : std::string(raw);
}

bool isWebScheme(std::string_view address) {
    auto url = net::URL::withString(address);
    return url && (url->scheme() == "http" || url->scheme() == "https") && url->host() && !url->host()->empty();
}

// Same scheme, host and port as the weibo base.
bool isWeiboHostPage(std::string_view pageAddress, std::string_view base) {
    auto page = net::URL::withString(pageAddress);
    auto home = net::URL::withString(base);
    if (!page || !home || !page->host() || !home->host()) return false;
    return page->scheme() == home->scheme() && *page->host() == *home->host() && page->port() == home->port();
}

// The web view is refused unless the caller says otherwise; in this code only Load answers pass
// true.
NavigationDecision decided(NavigationAction action, bool allow = false) {
    NavigationDecision decision;
    decision.action = action;
    decision.allow = allow;
    return decision;
}

// Only the list page may report, and only from the weibo host. The JSON is all the text after the
// marker, percent-decoded first: "onload:%7B%22time%22%3A5%7D" is read as {"time":5}. Text that is
// not a JSON dictionary is ignored.
NavigationDecision decideLoadReport(PageKind asking, std::string_view address, std::size_t markerAt, bool trusted) {
    if (asking != PageKind::Main || !trusted) return decided(NavigationAction::Ignore);
    auto parsed = base::json::parse(decodedTail(subStringFromRange(address, markerAt, kLoadReportMarker.size())));
    if (!parsed || !parsed->isDictionary()) return decided(NavigationAction::Ignore);
    NavigationDecision decision = decided(NavigationAction::TakeLoadReport);
    decision.loadReport = *parsed->asDictionary();
    return decision;
}

// The address must begin with the base, which decideNavigation has checked; substr cuts by length
// alone.
NavigationDecision decideWeiboPage(PageKind asking, std::string_view address, std::string_view base, bool trusted) {
    const std::string afterBase = decodedTail(address.substr(base.size()));
    const auto segments = splitText(afterBase, '/');
    // With no "/" in the tail the first segment is the whole of it, so "pageWeiboList?typeid=3"
    // matches neither page name and loads in place.
    const std::string_view first = segments.front();
    if (first == kPresenterPage) {
        // The personal page loads its own kind of address in place, or opening a presenter would
        // ask for another opening. This stands before the trust test because the page's first load
        // comes while its asking address is still empty.
        if (asking == PageKind::Personal) return decided(NavigationAction::Load, true);
        if (!trusted) return decided(NavigationAction::Ignore);
        NavigationDecision decision = decided(NavigationAction::OpenPresenter);
        decision.address = std::string(address);
        if (segments.size() >= 2) decision.presenterName = valueAfter(segments, "emceename=");
        return decision;
    }
    if (first == kPostPage) {
        if (asking == PageKind::Detail) return decided(NavigationAction::Load, true);
        if (!trusted) return decided(NavigationAction::Ignore);
        NavigationDecision decision = decided(NavigationAction::OpenPost);
        decision.address = std::string(address);
        // Splitting at "&" keeps the path in the first part, and the marker is searched for inside
        // it: "pageWeiboDetail/weiboid=1001&content=hi" gives "1001".
        decision.postId = valueAfter(splitText(afterBase, '&'), "weiboid=");
        constexpr std::string_view kContentMarker = "&content=";
        const std::size_t content = afterBase.find(kContentMarker);
        if (content != std::string::npos) {
            // The content runs to the end of the tail, so an "&" inside the post's text does not
            // cut it short.
            decision.postContent = std::string(subStringFromRange(afterBase, content, kContentMarker.size()));
        }
        return decision;
    }
    return decided(NavigationAction::Load, true);
}

}  // namespace

base::Dictionary reportLinkParameters(std::string_view address) {
    base::Dictionary pairs;
    if (address.substr(0, kReportPrefix.size()) != kReportPrefix) return pairs;
    std::string_view rest = address.substr(kReportPrefix.size());
    // One separator character may stand between the prefix and the first
    // key; a letter or digit there already belongs to the key.
    if (!rest.empty() && !std::isalnum(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    for (std::string_view part : splitText(rest, '&')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view value = part.substr(equals + 1);
        // For "id=12=x" the value is first "12=x", then "12". Without a second "=" find gives npos
        // and substr keeps the whole value.
        pairs.set(std::string(part.substr(0, equals)), std::string(value.substr(0, value.find('='))));
    }
    return pairs;
}

NavigationDecision decideNavigation(PageKind asking, std::string_view address, const NavigationState& state) {
    // A closed gate comes before every other test, so even a report link or load report is refused
    // during a load.
    if (!state.gateOpen) return decided(NavigationAction::Refuse);
    const bool trusted = isWeiboHostPage(state.askingPageAddress, state.weiboBase);

    if (address.substr(0, kReportPrefix.size()) == kReportPrefix) {
        if (!trusted) return decided(NavigationAction::Ignore);
        NavigationDecision decision = decided(NavigationAction::OpenReport);
        const base::Dictionary parameters = reportLinkParameters(address);
        if (const std::string* id = parameters.findString("id")) decision.reportId = *id;
        return decision;
    }
    // The marker may stand anywhere, so it is looked for ahead of the base; an address under the
    // base that carries a report would otherwise be treated as a page.
    if (const std::size_t marker = address.find(kLoadReportMarker); marker != std::string_view::npos) {
        return decideLoadReport(asking, address, marker, trusted);
    }
    if (!state.weiboBase.empty() && address.substr(0, state.weiboBase.size()) == state.weiboBase) {
        return decideWeiboPage(asking, address, state.weiboBase, trusted);
    }
    if (!isWebScheme(address)) return decided(NavigationAction::Ignore);
    NavigationDecision decision = decided(NavigationAction::OpenWebPage);
    decision.address = std::string(address);
    return decision;
}

// The closing slash matters: decideWeiboPage compares the first segment after the base with a page
// name, and without the slash that segment would be empty.
std::string weiboBase() { return ServerSettings::value(ServerSettings::kOldHost) + "/weibo/"; }

std::string startListAddress(std::string_view base, std::string_view appVersion) {
    return std::string(base) + "pageWeiboList?appVersion=" + QueryString::encodeComponent(appVersion);
}

std::string typeListAddress(std::string_view base, std::string_view typeId, std::string_view appVersion,
                            const std::optional<std::string>& compareTime) {
    std::string address = std::string(base) + "pageWeiboList?typeid=" + QueryString::encodeComponent(typeId) +
                          "&appVersion=" + QueryString::encodeComponent(appVersion);
    if (compareTime) address += "&compareTime=" + QueryString::encodeComponent(*compareTime);
    return address;
}

std::string typeName(const base::Value& type) { return stringObjectForKey(type, "name"); }
std::string typeId(const base::Value& type) { return stringObjectForKey(type, "id"); }

std::optional<std::string> selectedTypeId(const ListState& state) {
    // A negative index is turned away before the cast to an unsigned type. With three types, 0 to
    // 2 have an id to give.
    if (!state.weiBoTypeArray || state.lastIndex < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(state.lastIndex);
    if (index >= state.weiBoTypeArray->size()) return std::nullopt;
    return typeId((*state.weiBoTypeArray)[index]);
}

std::string titleForTypeName(std::string_view name) { return name == "全部" ? "微博圈" : std::string(name); }

// The types are taken before the compare time is stored, so the first report can already find the
// selected type's id.
LoadReportEffect applyLoadReport(const base::Dictionary& report, ListState& state) {
    LoadReportEffect effect;
    if (!state.weiBoTypeArray) {
        if (const base::Array* list = report.findArray("list")) state.weiBoTypeArray = *list;
        effect.typesTaken = true;
    }
    if (state.refurbish) {
        // The flag is used up by one report, so later reports show no banner until the next
        // refresh.
        state.refurbish = false;
        const base::Value* count = report.find("updateNum");
        const std::int64_t newPosts = count ? count->intValue() : 0;
        // An absent "updateNum" counts as 0 and takes the first branch, so the count is described
        // only when it exists: 3 gives "3条新微博".
        effect.banner = newPosts < 1 ? std::string("没有新微博") : base::Value::description(count) + "条新微博";
    }
    const base::Value* time = report.find("time");
    auto selected = selectedTypeId(state);
    // A type record without an id (none, or null) has no id to keep a
    // compare time under.
    const base::Value* id = selected ? (*state.weiBoTypeArray)[static_cast<std::size_t>(state.lastIndex)].find("id")
                                     : nullptr;
    if (time && id && !id->isNull()) state.lastDateDic.set(*selected, time->description());
    return effect;
}

std::string presenterTitle(std::string_view name) {
    if (name.empty()) return "个人微博";
    constexpr std::string_view kEnding = "微博";
    // A name that already ends in "微博" is kept, so the word is not doubled; "小明" becomes "小明的微博".
    // The size test keeps the unsigned subtraction from wrapping for shorter names.
    if (name.size() >= kEnding.size() && name.substr(name.size() - kEnding.size()) == kEnding) return std::string(name);
    return std::string(name) + "的微博";
}

}  // namespace weibo
