// The weibo circle's navigation decision, its load reports and its list
// addresses, without any screen: a table of addresses per asking page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/share/weibo/WeiboLinks.h"

namespace {

using weibo::NavigationAction;
using weibo::PageKind;

// Ends in a slash, so the tests append page names to it directly. The same string goes into the
// navigation state as the base that addresses are judged against, which keeps the table and the
// state in step.
constexpr const char* kBase = "http://old.quvimarsk.test/weibo/";
constexpr const char* kListPage = "http://old.quvimarsk.test/weibo/pageWeiboList?appVersion=2.6";

// A state with the gate open whose current page is a list page under the base, so signals from it
// count. Tests that need another state change one part of it: the gate, or the page's address.
weibo::NavigationState openGate(std::string page = kListPage) { return {true, kBase, std::move(page)}; }

// Only the asking page's kind and the address vary here: the gate and the current page stay the
// same for each row, so a different answer for the same address comes from the kind alone.
TEST(WeiboNavigation, decides_each_address_form_by_asking_page) {
    struct Case {
        const char* what;
        PageKind asking;
        std::string address;
        NavigationAction action;
        bool allow;
    };
    // The parameters follow a slash and an ampersand, not a question mark; this form is what makes
    // it a post link. The same page named with "?weiboid=9" simply loads.
    const std::string post = std::string(kBase) + "pageWeiboDetail/a&weiboid=77&content=%E4%BD%A0%E5%A5%BD";
    const std::string presenter = std::string(kBase) + "pageEmceeWeiboList/x/emceename=%E5%B0%8F%E7%BE%8E";
    // The same post address gives OpenPost from the main page but Load from the detail page, which
    // would otherwise never load the post it was slid in for. In these rows allow is true exactly
    // where the action is Load. The load reports decode to {"time":1}, an object, and [1], an
    // array, so the second is ignored although it parses. The last row carries the whole base
    // inside a query: finding the base somewhere in the address is not enough to make it a weibo
    // page.
    const std::vector<Case> cases = {
        {"a list page loads in place", PageKind::Main, std::string(kBase) + "pageWeiboList?typeid=2", NavigationAction::Load, true},
        {"a post link slides the detail page in", PageKind::Main, post, NavigationAction::OpenPost, false},
        {"a post link on the detail page loads in place", PageKind::Detail, post, NavigationAction::Load, true},
        {"a presenter link slides the personal page in", PageKind::Detail, presenter, NavigationAction::OpenPresenter, false},
        {"a presenter link on the personal page loads in place", PageKind::Personal, presenter, NavigationAction::Load, true},
        {"a post page named with a query is no post link", PageKind::Main,
         std::string(kBase) + "pageWeiboDetail?weiboid=9", NavigationAction::Load, true},
        {"a report link", PageKind::Detail, "http://report/?id=42&type=1", NavigationAction::OpenReport, false},
        {"a load report on the main page", PageKind::Main, "onload:%7B%22time%22:1%7D", NavigationAction::TakeLoadReport, false},
        {"a load report elsewhere changes nothing", PageKind::Detail, "onload:%7B%22time%22:1%7D", NavigationAction::Ignore, false},
        {"a load report that is no object", PageKind::Main, "onload:%5B1%5D", NavigationAction::Ignore, false},
        {"an off-site link leaves the circle", PageKind::Main, "https://news.example.com/a", NavigationAction::OpenWebPage, false},
        {"an app scheme is not handed on", PageKind::Main, "tel:12345", NavigationAction::Ignore, false},
        {"the base in a query is no weibo page", PageKind::Main,
         std::string("http://evil.example.com/?u=") + kBase + "pageWeiboList", NavigationAction::OpenWebPage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decision = weibo::decideNavigation(c.asking, c.address, openGate());
        EXPECT_EQ(decision.action, c.action);
        EXPECT_EQ(decision.allow, c.allow);
    }
}

// Takes a list page, a report link and an off-site link, forms the table above answers in three
// different ways. One shared answer, Refuse, shows that the gate is decided ahead of the address.
TEST(WeiboNavigation, a_closed_gate_refuses_everything) {
    weibo::NavigationState closed = openGate();
    closed.gateOpen = false;
    for (const std::string& address : {std::string(kBase) + "pageWeiboList", std::string("http://report/?id=1"),
                                      std::string("https://news.example.com/")}) {
        const auto decision = weibo::decideNavigation(PageKind::Main, address, closed);
        EXPECT_EQ(decision.action, NavigationAction::Refuse) << address;
        EXPECT_FALSE(decision.allow);
    }
}

TEST(WeiboNavigation, signals_count_only_from_pages_of_the_weibo_host) {
    const std::string post = std::string(kBase) + "pageWeiboDetail/a&weiboid=77";
    // Another host, no address at all, the right host over https, and the right host on port 8080:
    // scheme and port have to match the base as well as the host name.
    for (const char* page : {"http://elsewhere.example.com/weibo/pageWeiboList", "", "https://old.quvimarsk.test/weibo/x",
                             "http://old.quvimarsk.test:8080/weibo/x"}) {
        SCOPED_TRACE(page);
        // The post link lies under the base and "%7B%7D" decodes to an empty object, so it is the
        // sending page, not the address, that gets these ignored.
        for (const std::string& address : {post, std::string("http://report/?id=42"), std::string("onload:%7B%7D")}) {
            EXPECT_EQ(weibo::decideNavigation(PageKind::Main, address, openGate(page)).action, NavigationAction::Ignore)
                << address;
        }
    }
}

TEST(WeiboNavigation, reads_post_presenter_and_report_values) {
    // The content ends in "%26more". Parameters are split at "&" before they are decoded; decoding
    // first would cut the content off at "你好".
    auto post = weibo::decideNavigation(
        PageKind::Personal, std::string(kBase) + "pageWeiboDetail/a&weiboid=77&content=%E4%BD%A0%E5%A5%BD%26more", openGate());
    ASSERT_TRUE(post.postId);
    EXPECT_EQ(*post.postId, "77");
    EXPECT_EQ(post.postContent, "你好&more");

    // Without parameters the id is absent while the content is an empty string, so callers test
    // the id before using it.
    auto bare = weibo::decideNavigation(PageKind::Main, std::string(kBase) + "pageWeiboDetail/a", openGate());
    EXPECT_FALSE(bare.postId);
    EXPECT_EQ(bare.postContent, "");

    auto presenter = weibo::decideNavigation(
        PageKind::Main, std::string(kBase) + "pageEmceeWeiboList/x/emceename=%E5%B0%8F%E7%BE%8E", openGate());
    ASSERT_TRUE(presenter.presenterName);
    EXPECT_EQ(*presenter.presenterName, "小美");
    EXPECT_FALSE(weibo::decideNavigation(PageKind::Main, std::string(kBase) + "pageEmceeWeiboList", openGate()).presenterName);

    // The parameters start after the prefix and one optional separator.
    for (const char* link : {"http://report/?id=42&type=1", "http://report/id=42&type=1", "http://report//id=42",
                             "http://report/#id=42&type=1", "http://report/&id=42"}) {
        auto report = weibo::decideNavigation(PageKind::Detail, link, openGate());
        ASSERT_TRUE(report.reportId) << link;
        EXPECT_EQ(*report.reportId, "42") << link;
    }
    EXPECT_FALSE(weibo::decideNavigation(PageKind::Main, "http://report/?type=1", openGate()).reportId);
    // A piece is cut at its equals signs and the second part is kept, so "a=1=2" gives "1". "flag"
    // has no equals sign and yields no key, while "b=" keeps its key with an empty value.
    EXPECT_EQ(base::Value(weibo::reportLinkParameters("http://report/?a=1=2&flag&b=")),
              base::Value(base::Dictionary{{"a", "1"}, {"b", ""}}));
}

TEST(WeiboLoadReport, types_once_banner_after_a_refresh_compare_time_per_type) {
    weibo::ListState state;
    // One id is a string and the other a number; both end up as string keys, "0" and "5", in the
    // times kept per type.
    const base::Array types{base::Dictionary{{"id", "0"}, {"name", "全部"}}, base::Dictionary{{"id", 5}, {"name", "路况"}}};
    // The first type is selected, so "t1" is kept under "0".
    auto first = weibo::applyLoadReport(base::Dictionary{{"list", types}, {"updateNum", 4}, {"time", "t1"}}, state);
    EXPECT_TRUE(first.typesTaken);
    EXPECT_FALSE(first.banner);  // no refresh asked for it
    EXPECT_EQ(base::Value(state.lastDateDic), base::Value(base::Dictionary{{"0", "t1"}}));

    // Selects the second type, so the next time goes under "5", and the number 1700 is kept as the
    // text "1700".
    state.lastIndex = 1;
    // An empty list does not replace the types already held: both are still there afterwards.
    auto later = weibo::applyLoadReport(base::Dictionary{{"list", base::Array{}}, {"time", 1700}}, state);
    EXPECT_FALSE(later.typesTaken);
    ASSERT_TRUE(state.weiBoTypeArray);
    EXPECT_EQ(state.weiBoTypeArray->size(), 2u);
    EXPECT_EQ(*state.lastDateDic.findString("5"), "1700");
    // Any "time" is kept as it came, a null one included.
    weibo::applyLoadReport(base::Dictionary{{"time", base::Value()}}, state);
    ASSERT_TRUE(state.lastDateDic.findString("5"));
    // The null replaces the earlier "1700" with its own description instead of leaving the old
    // time standing.
    EXPECT_EQ(*state.lastDateDic.findString("5"), base::Value().description());

    struct Banner {
        base::Value updateNum;
        const char* text;
    };
    // Zero, a negative number and a missing count share the "no new posts" text; 3 and "3" read
    // the same.
    for (const auto& b : {Banner{0, "没有新微博"}, Banner{-2, "没有新微博"}, Banner{3, "3条新微博"}, Banner{"3", "3条新微博"},
                          Banner{base::Value(), "没有新微博"}}) {
        // Set again for each row, because applying a report clears it: one refresh earns one
        // banner.
        state.refurbish = true;
        base::Dictionary report;
        // The null row stands for a report without the key, not for one holding a null.
        if (!b.updateNum.isNull()) report.set("updateNum", b.updateNum);
        auto effect = weibo::applyLoadReport(report, state);
        ASSERT_TRUE(effect.banner);
        EXPECT_EQ(*effect.banner, b.text);
        EXPECT_FALSE(state.refurbish);
    }

    // Without types there is no selected type to keep a time for.
    weibo::ListState empty;
    // The types are present but empty, so the selected index points at no record and must not be
    // followed.
    empty.weiBoTypeArray = base::Array{};
    weibo::applyLoadReport(base::Dictionary{{"time", "t"}}, empty);
    EXPECT_TRUE(empty.lastDateDic.empty());

    // Nor for a selected type whose record has no id (none, or null).
    for (const base::Value& record : {base::Value(base::Dictionary{{"name", "路况"}}),
                                      base::Value(base::Dictionary{{"id", base::Value()}, {"name", "路况"}})}) {
        // A fresh state for each record, so a time kept for one could not be mistaken for the
        // other's.
        weibo::ListState idless;
        idless.weiBoTypeArray = base::Array{record};
        weibo::applyLoadReport(base::Dictionary{{"time", "t"}}, idless);
        EXPECT_TRUE(idless.lastDateDic.empty()) << record.description();
    }
}

TEST(WeiboAddresses, list_values_are_percent_encoded_and_titles_follow_their_rules) {
    EXPECT_EQ(weibo::startListAddress(kBase, "2.6"), std::string(kBase) + "pageWeiboList?appVersion=2.6");
    // A raw "&" would end the type id after "a". With no compare time the parameter is left out
    // altogether, not sent empty.
    EXPECT_EQ(weibo::typeListAddress(kBase, "a&b", "2.6", std::nullopt),
              std::string(kBase) + "pageWeiboList?typeid=a%26b&appVersion=2.6");
    // The space becomes "%20" and the colon "%3A", while the hyphens stay as they are.
    EXPECT_EQ(weibo::typeListAddress(kBase, "3", "2.6", std::string("2014-01-02 10:00")),
              std::string(kBase) + "pageWeiboList?typeid=3&appVersion=2.6&compareTime=2014-01-02%2010%3A00");

    // An empty name gives the general title, a plain name gets "的微博" added, and a name that
    // already carries "微博" is left alone so the word is not doubled.
    EXPECT_EQ(weibo::presenterTitle(""), "个人微博");
    EXPECT_EQ(weibo::presenterTitle("小美"), "小美的微博");
    EXPECT_EQ(weibo::presenterTitle("交通台微博"), "交通台微博");
    // The type "全部" shows the circle's own title; another type shows its name.
    EXPECT_EQ(weibo::titleForTypeName("全部"), "微博圈");
    EXPECT_EQ(weibo::titleForTypeName("路况"), "路况");
}

}  // namespace
