// The page scanner and the resolution of link addresses.

#include <gtest/gtest.h>

#include "platform/web/HTMLDocument.h"
#include "platform/web/URLResolution.h"

namespace {

using web::HTMLDocument;

// Feeds small HTML strings to the page parser and compares what it extracts, then resolves link
// addresses against a base URL and compares the results. The parser tests go from one full page to
// broken markup and the forms of a refresh instruction, reading the parsed document through its
// accessors without a view or a network. Variants sit in case tables whose loops print the input
// on failure, so a new variant is one more row.
TEST(HTMLDocument, reads_title_links_refresh_ids_and_body_text_of_a_page) {
    const auto doc = HTMLDocument::parse(R"(<!DOCTYPE html>
<HTML lang=zh><head><meta charset="GBK"><TITLE> 投票 &amp; 结果 </TITLE>
<meta http-equiv="Refresh" content="3; URL='/next.html'">
<script>var s = "<a href='/fake'>no</a>"; if (a < b) {}</script><style>p{color:red}</style></head>
<body><h1 id=top>城市 <b>服务</b></h1><p>第一段&nbsp;文字<br>第二行</p>
<a href="/detail?id=1" id="first">详情</a> <a href='tel:95598'>拨打 <i>电话</i></a>
<div id="box"><span>里面</span></div></body></HTML>)");

    EXPECT_EQ(doc.title(), "投票 & 结果");
    ASSERT_TRUE(doc.refresh());
    EXPECT_EQ(doc.refresh()->delaySeconds, 3);
    EXPECT_EQ(doc.refresh()->url, "/next.html");
    // The page writes GBK in capitals and the parser reports it in lower case, so comparisons with
    // this value must use lower case.
    EXPECT_EQ(doc.declaredCharset(), "gbk");
    ASSERT_EQ(doc.links().size(), 2u);  // the one inside the script is not a link
    EXPECT_EQ(doc.links()[0].href, "/detail?id=1");
    EXPECT_EQ(doc.links()[0].text, "详情");
    EXPECT_EQ(doc.links()[0].id, "first");
    EXPECT_EQ(doc.links()[1].href, "tel:95598");
    EXPECT_EQ(doc.links()[1].text, "拨打 电话");
    // Block ends and the br become one newline, inline tags add nothing, and the non-breaking
    // space comes out as a plain space. The line break in the source between the paragraph and the
    // first link leaves no extra blank.
    EXPECT_EQ(doc.bodyText(), "城市 服务\n第一段 文字\n第二行\n详情 拨打 电话\n里面");
    ASSERT_NE(doc.elementById("box"), nullptr);
    EXPECT_EQ(doc.elementById("box")->innerHTML, "<span>里面</span>");
    EXPECT_EQ(doc.elementById("box")->innerText, "里面");
    EXPECT_EQ(doc.elementById("top")->tag, "h1");
    EXPECT_EQ(doc.elementById("missing"), nullptr);
    EXPECT_EQ(doc.htmlInnerHTML().substr(0, 6), "<head>");
}

TEST(HTMLDocument, takes_broken_markup_as_a_browser_would) {
    struct Case {
        const char* html;
        const char* bodyText;
        std::size_t links;
    };
    // Stray "<" signs stay text unless a tag can start there. In the "/u" row the anchor's tag is
    // still open when "<b" appears, so it runs on to the next ">" and the link survives. An
    // unknown entity is kept letter for letter, and an unclosed script swallows the rest.
    const Case cases[] = {
        {"<p>a < b and c > d</p>", "a < b and c > d", 0},
        {"<body><a href=/x>one<a href=/y>two</body>", "onetwo", 2},  // an <a> closes the open one
        {"<div><p>unclosed<div>inner", "unclosed\ninner", 0},
        {"<!-- <a href=/c>hidden</a> -->shown", "shown", 0},
        {"plain text only", "plain text only", 0},
        {"<a href=\"/u\" <b>odd</b>", "odd", 1},
        {"&#21834;&#x4E2D;&unknown; &lt;tag&gt;", "啊中&unknown; <tag>", 0},
        {"<script>never closed", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const auto doc = HTMLDocument::parse(c.html);
        EXPECT_EQ(doc.bodyText(), c.bodyText) << c.html;
        EXPECT_EQ(doc.links().size(), c.links) << c.html;
    }
    const auto nested = HTMLDocument::parse("<a href=/x>one<a href=/y>two");
    EXPECT_EQ(nested.links()[0].text, "one");
    EXPECT_EQ(nested.links()[1].text, "two");
}

TEST(HTMLDocument, refresh_content_forms) {
    struct Case {
        const char* content;
        double delay;
        const char* url;
    };
    // A delay alone gives an empty url. The last row shows that a comma may stand for the
    // semicolon, and that blanks and quotes around the address are dropped.
    const Case cases[] = {
        {"0;url=http://a.test/b", 0, "http://a.test/b"},
        {"5", 5, ""},
        {" 2 , URL = \"/c?d=1\" ", 2, "/c?d=1"},
    };
    for (const auto& c : cases) {
        const auto doc =
            HTMLDocument::parse(std::string("<meta http-equiv=refresh content='") + c.content + "'>");
        ASSERT_TRUE(doc.refresh()) << c.content;
        EXPECT_EQ(doc.refresh()->delaySeconds, c.delay) << c.content;
        EXPECT_EQ(doc.refresh()->url, c.url) << c.content;
    }
    // Without a leading number there is no refresh at all, rather than one with a delay of 0.
    EXPECT_FALSE(HTMLDocument::parse("<meta http-equiv=refresh content='soon'>").refresh());
}

TEST(URLResolution, resolves_references_against_the_page) {
    const auto base = net::URL::withString("http://a.test/news/list/page.html?p=1#top");
    struct Case {
        const char* reference;
        const char* expected;  // nullptr: no URL
    };
    // A relative path replaces what follows the last slash of the base, so "../up.html" climbs
    // from /news/list/ to /news/. An empty reference keeps the query but drops "#top". Valid
    // escapes are left alone while a lone "%" becomes "%25", so nothing is escaped twice.
    const Case cases[] = {
        {"detail.html", "http://a.test/news/list/detail.html"},
        {"../up.html?x=1", "http://a.test/news/up.html?x=1"},
        {"/root", "http://a.test/root"},
        {"//b.test/x", "http://b.test/x"},
        {"?p=2", "http://a.test/news/list/page.html?p=2"},
        {"#bottom", "http://a.test/news/list/page.html?p=1#bottom"},
        {"", "http://a.test/news/list/page.html?p=1"},
        {"tel:95598", "tel:95598"},
        {"https://c.test/a b/中", "https://c.test/a%20b/%E4%B8%AD"},
        {"/q?v=%E4%B8%AD&r=50%", "http://a.test/q?v=%E4%B8%AD&r=50%25"},
        {"./a/./b/../c", "http://a.test/news/list/a/c"},
    };
    for (const auto& c : cases) {
        const auto resolved = web::resolveURL(base, c.reference);
        ASSERT_TRUE(resolved) << c.reference;
        EXPECT_EQ(resolved->absoluteString(), c.expected) << c.reference;
    }
    // Relative references need a base with an authority.
    EXPECT_FALSE(web::resolveURL(net::URL::withString("about:blank"), "x.html"));
    // With no base even a rooted path fails, while an address with its own scheme, as below, needs
    // none.
    EXPECT_FALSE(web::resolveURL(std::nullopt, "/x"));
    EXPECT_EQ(web::resolveURL(std::nullopt, "mailto:a@b.test")->absoluteString(), "mailto:a@b.test");
}

}  // namespace
