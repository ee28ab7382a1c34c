#pragma once

// What the weibo circle makes of the addresses its three pages navigate to,
// and of the list page's load report, without any screen: the navigation
// decision is a function of the asking page, the address and the state the
// screen hands in, and answers what to do and whether the web view may load.
//
// Address forms the server's pages use (after the weibo base
// "<old host>/weibo/"):
//   pageWeiboList?…                          a list page: loads in place
//   pageEmceeWeiboList/…/emceename=<name>    a presenter's posts
//   pageWeiboDetail/…&weiboid=<id>&content=<text>   one post
// and, anywhere, "http://report/[separator]id=<id>&…" (report a post) and
// "…onload:<JSON>" (the list page's load report: post types, new-post count,
// compare time). Links elsewhere leave the circle.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace weibo {

// The text that follows the range (location, length): from location +
// length to the end; empty when the range reaches past the text.
std::string_view subStringFromRange(std::string_view text, std::size_t location, std::size_t length);

// The three pages of the circle.
enum class PageKind { Main, Personal, Detail };

// The state a navigation is decided in.
struct NavigationState {
    // The navigation gate: closed while a page load is under way.
    bool gateOpen = true;
    // The weibo base, scheme and host included, ending in "/weibo/".
    std::string weiboBase;
    // The address of the page the asking web view shows ("" before its
    // first load): signals are taken only from pages of the weibo host.
    std::string askingPageAddress;
};

enum class NavigationAction {
    Refuse,         // the gate is closed: nothing happens, the gate stays closed
    Ignore,         // handled by refusing: nothing to do, the gate opens again
    Load,           // the asking web view loads it; the gate opens when it ends
    OpenReport,     // the report screen for `reportId`
    TakeLoadReport, // the list page's load report, `loadReport`
    OpenPresenter,  // the personal page slides in with this address
    OpenPost,       // the detail page slides in with this address
    OpenWebPage,    // the plain web page screen shows `address`
};

struct NavigationDecision {
    NavigationAction action = NavigationAction::Refuse;
    bool allow = false;
    std::string address;
    std::optional<std::string> reportId;
    base::Dictionary loadReport;
    std::optional<std::string> presenterName;
    std::optional<std::string> postId;
    std::string postContent;
};

NavigationDecision decideNavigation(PageKind asking, std::string_view address, const NavigationState& state);

// The pairs of a report link: after "http://report/" and one optional
// separator character (any but a letter or digit), "&"-separated
// "key=value" parts (the value ends at the next "="); parts without "=" are
// skipped.
base::Dictionary reportLinkParameters(std::string_view address);

// The weibo base of the old host's setting (its scheme kept).
std::string weiboBase();

// The list addresses: the start list, and one post type's list with its
// compare time when one is known. Values are percent-encoded.
std::string startListAddress(std::string_view base, std::string_view appVersion);
std::string typeListAddress(std::string_view base, std::string_view typeId, std::string_view appVersion,
                            const std::optional<std::string>& compareTime);

// The list's post types and what the load reports told about them.
struct ListState {
    std::optional<base::Array> weiBoTypeArray;  // set by the first load report only
    std::int64_t lastIndex = 0;                 // the selected type
    bool refurbish = false;                     // a user refresh waits for its report
    base::Dictionary lastDateDic;               // type id → the last "time" reported
};

// The selected type's id as text; nothing without types or out of range.
std::optional<std::string> selectedTypeId(const ListState& state);
// A type record's "name" and "id" as text.
std::string typeName(const base::Value& type);
std::string typeId(const base::Value& type);
// The main page's title for a type: "微博圈" for "全部", else its name.
std::string titleForTypeName(std::string_view name);

struct LoadReportEffect {
    bool typesTaken = false;            // the first report: the title becomes "微博圈"
    std::optional<std::string> banner;  // shown after a user refresh only
};
LoadReportEffect applyLoadReport(const base::Dictionary& report, ListState& state);

// The personal page's title for a presenter's name.
std::string presenterTitle(std::string_view name);

}  // namespace weibo
