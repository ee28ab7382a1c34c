// The parsed news detail: the attributed text the parser makes of a reply,
// the column's layout (its height, the media placed on lines of their own),
// the photo browser and the player the media open, a failed request, and a
// picture of a detail with a picture and a video.

#include <gtest/gtest.h>

#include <cmath>

#include "app/kit/frame/QVAlertView.h"
#include "app/news/models/QVModuleMedia.h"
#include "app/news/screens/parsed_detail/QVNewsDetailColumnView.h"
#include "app/news/screens/parsed_detail/QVNewsDetailView.h"
#include "app/news/screens/parsed_detail/QVNewsDetailViewController.h"
#include "app/news/screens/parsed_detail/QVNewsParser.h"
#include "app/news/tests/news_fixture.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/sdk/photobrowser/PhotoBrowser.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kParsedDetailLink = "http://old.quvimarsk.test/news/parsed/6001.json";
constexpr const char* kDetailPictures = "http://static.broadcaster.test/news/detail/";

// The parse result is dereferenced unchecked, so pass well-formed JSON only.
base::Value parseReply(std::string_view json) { return *base::json::parse(json); }

// Three parts, each closed by "</p>", with the picture's placeholder as the middle one. The width
// is given as text and the height as a number on purpose, so that one reply covers both ways of
// reading a size.
const char* const kThreeParagraphs = R"({
  "title": "标题", "source": "城市新闻网", "date": "2024-03-01",
  "body": "第一段文字。</p><!--IMG#1--></p>第三段文字。</p>",
  "img": [{"ref": "<!--IMG#1-->", "width": "200", "height": 100, "imgurl": "http://p/1.jpg"}]
})";

TEST(NewsParser, a_placeholder_paragraph_becomes_one_delegate_space_at_the_medias_location) {
    QVNewsParser parser;
    const ui::AttributedString text = parser.attrStringFromMarkup(parseReply(kThreeParagraphs));
    ASSERT_EQ(parser.medias().size(), 1u);
    const auto& media = parser.medias()[0];
    EXPECT_EQ(media->width, 200);  // read as an integer from text too
    EXPECT_EQ(media->height, 100);
    // Locations count characters of the attributed text, not bytes of its UTF-8 string, hence the
    // substring helper instead of indexing into string().
    const auto location = static_cast<std::size_t>(media->location);
    EXPECT_EQ(base::text::substring(text.string(), {location, 1}), " ");
    // The space draws nothing itself. Its run delegate reserves the room, as wide as the picture
    // and with the picture's height as ascent, and refers back to the very media record that the
    // parser lists.
    const ui::TextAttributes placeholder = text.attributesAt(location);
    ASSERT_TRUE(placeholder.runDelegate);
    EXPECT_EQ(placeholder.runDelegate->width, 200);
    EXPECT_EQ(placeholder.runDelegate->ascent, 100);
    EXPECT_EQ(placeholder.runDelegate->reference, media);
    EXPECT_FALSE(placeholder.font);
    // The paragraphs around it, each followed by a line break.
    EXPECT_NE(text.string().find("第一段文字。\n \n第三段文字。\n"), std::string::npos);
    // Counting from the placeholder, +1 is its line break, +2 the first character of the third
    // paragraph and +3 the second, so this position lies inside body text.
    EXPECT_EQ(text.attributesAt(location + 3).font->pointSize(), QVNewsParser::kBodySize);
    EXPECT_EQ(text.attributesAt(location + 3).paragraphStyle->firstLineHeadIndent, 50);
}

// Each stretch of the text carries its own attributes: the heading centred
// (22 and 14 points), the dotted rule, the body paragraphs, and line breaks
// with none.
TEST(NewsParser, the_heading_the_rule_and_the_body_carry_their_attributes) {
    QVNewsParser parser;
    // "\n" 0, "T" 1, "\n来源：S\t日期：D" 2–11, the rule 12–28, "甲" 29, "\n" 30.
    const ui::AttributedString text =
        parser.attrStringFromMarkup(parseReply(R"({"title":"T","source":"S","date":"D","body":"甲"})"));
    ASSERT_EQ(text.length(), 31u);

    ui::ParagraphStyle heading;
    heading.alignment = ui::TextAlignment::Center;
    heading.paragraphSpacingBefore = 10;
    ui::TextAttributes title;
    title.foregroundColor = ui::Color::blackColor();
    title.font = ui::Font::fontWithName("ArialMT", 22);
    title.strokeColor = ui::Color::whiteColor();
    title.paragraphStyle = heading;
    // The source line differs from the title in font size alone, so it starts as a copy. The body
    // further down takes its colours from the title in the same way.
    ui::TextAttributes source = title;
    source.font = ui::Font::fontWithName("ArialMT", 14);

    ui::TextAttributes rule;
    rule.foregroundColor = ui::Color::lightGrayColor();
    rule.underlineStyle = 256;
    ui::ParagraphStyle ruleStyle;
    ruleStyle.firstLineHeadIndent = 12;
    ruleStyle.paragraphSpacing = 20;
    rule.paragraphStyle = ruleStyle;

    ui::ParagraphStyle paragraph;
    paragraph.headIndent = 14;
    paragraph.firstLineHeadIndent = 50;
    paragraph.lineSpacing = 8;
    paragraph.paragraphSpacing = 14;
    // Measured from the left edge: 306 in a column 320 wide leaves 14 points on the right, the
    // same as headIndent leaves on the left.
    paragraph.tailIndent = 306;
    ui::TextAttributes body = title;
    body.font = ui::Font::fontWithName("ArialMT", 18);
    body.strokeWidth = 0;
    body.paragraphStyle = paragraph;

    // Probes the first and the last character of the longer stretches, so a boundary that moves by
    // one character fails. Positions 0 and 30 are bare line breaks and must compare equal to
    // default attributes.
    const std::pair<std::size_t, ui::TextAttributes> cases[] = {
        {0, {}}, {1, title}, {2, source}, {11, source}, {12, rule}, {28, rule}, {29, body}, {30, {}},
    };
    for (const auto& [at, expected] : cases) EXPECT_EQ(text.attributesAt(at), expected) << "at " << at;
    // The rule is 17 characters, positions 12 to 28, and includes the line breaks at both of its
    // ends. The body therefore starts at 29.
    EXPECT_EQ(base::text::substring(text.string(), {12, 17}),
              "\n\t\t\u3000\u3000\t\t\u3000\u3000\u3000\t\t\t\t\t\t\n");
}

// Looks for a fragment of the text in each case, since the heading and the rule come before the
// part of interest. No case may leave a "(null)" where a field is absent.
TEST(NewsParser, empty_parts_unknown_placeholders_and_missing_fields) {
    struct Case {
        const char* name;
        const char* reply;
        const char* contains;
    };
    // A part with text adds the text and one line break, an empty part adds two, and a placeholder
    // with no matching media adds one. So "甲</p></p>乙</p>" gives 甲 and its break, two breaks for
    // the empty part, then 乙 and its break: three breaks between the two characters.
    const Case cases[] = {
        {"two closings in a row give two line breaks", R"({"title":"T","body":"甲</p></p>乙</p>"})", "甲\n\n\n乙\n"},
        {"a placeholder without its media adds only its line break", R"({"title":"T","body":"甲</p><!--IMG#9--></p>乙"})",
         "甲\n\n乙\n"},
        {"missing source and date read as empty text", R"({"body":"甲"})", "\n来源：\t日期："},
        {"an empty body is one empty part: two line breaks", R"({"title":"T","body":""})", "\t\t\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVNewsParser parser;
        const std::string text = parser.attrStringFromMarkup(parseReply(c.reply)).string();
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
        EXPECT_EQ(text.find("(null)"), std::string::npos);
    }
}

// The column takes its media from the placeholders it finds in the text, not from the list handed
// to it. Here the list has one record but the text has no placeholder, so there is neither an
// entry nor a view with tag 100, the tag of the first media.
TEST(NewsDetailView, a_media_record_without_its_placeholder_is_not_shown) {
    QVNewsParser parser;
    auto detail = QVNewsDetailView::initWithFrame(ui::Rect(0, 0, 320, 504));
    detail->setAttrString(parser.attrStringFromMarkup(parseReply(R"({
      "title": "标题", "body": "第一段文字。</p>",
      "img": [{"ref": "<!--IMG#1-->", "width": 200, "height": 100, "imgurl": "http://p/1.jpg"}]
    })")));
    detail->setMedias(parser.medias());
    // The text and the media have to be set before this call, which lays out what the view holds
    // at that moment.
    detail->buildFrame();
    ASSERT_TRUE(detail->columnView());
    EXPECT_TRUE(detail->columnView()->medias().empty());
    EXPECT_FALSE(detail->columnView()->viewWithTag(100));
    // No controller above a column that is on no screen.
    EXPECT_FALSE(detail->columnView()->viewController());
}

TEST(NewsDetailView, building_again_removes_every_subview_and_leaves_the_new_column_alone) {
    QVNewsParser parser;
    auto detail = QVNewsDetailView::initWithFrame(ui::Rect(0, 0, 320, 504));
    detail->setAttrString(parser.attrStringFromMarkup(parseReply(kThreeParagraphs)));
    detail->setMedias(parser.medias());
    detail->buildFrame();
    // Holding the first column keeps it alive through the rebuild. Its superview can still be
    // asked for afterwards, and the new column can't get the same address and pass for the old
    // one.
    const auto first = detail->columnView();
    ASSERT_TRUE(first);
    // A subview that buildFrame() did not make. It has to go as well, which shows that a rebuild
    // clears the whole view and not just the previous column.
    detail->addSubview(ui::View::create(ui::Rect(0, 0, 10, 10)));

    detail->buildFrame();
    ASSERT_EQ(detail->subviews().size(), 1u);
    EXPECT_EQ(detail->subviews()[0], detail->columnView());
    EXPECT_NE(detail->columnView(), first);
    EXPECT_FALSE(first->superview());

    // Clearing without building drops the column pointer too, so columnView() is null afterwards
    // rather than pointing at a detached view.
    detail->removeFrame();
    EXPECT_TRUE(detail->subviews().empty());
    EXPECT_FALSE(detail->columnView());
}

// Opens the detail as the app does, by class name through the screen table with the link as a
// property. Tests that need their own reply must set the route before openDetail(), because
// presenting the screen sends the request.
class ParsedDetailTest : public news_test::NewsScreenTest {
protected:
    std::shared_ptr<QVNewsDetailViewController> openDetail(const std::string& link = kParsedDetailLink) {
        // The cast gives null if the table makes some other class under this name.
        screen = std::dynamic_pointer_cast<QVNewsDetailViewController>(
            ScreenTable::makeScreen("QVNewsDetailViewController", base::Dictionary{{"linkURL", link}}));
        present(screen);
        settle();
        return screen;
    }

    // Call it after openDetail(), which sets the screen. It is null as long as no column has been
    // built, for example after a failed request.
    std::shared_ptr<QVNewsDetailColumnView> column() const { return screen->detailView()->columnView(); }

    std::shared_ptr<QVNewsDetailViewController> screen;
};

// Builds the view directly from the parser, with no screen or request. The expected geometry is
// worked out from a second layout of the same text, so the test does not depend on exact font
// measures.
TEST_F(ParsedDetailTest, the_image_sits_centred_on_its_own_line_and_the_column_is_as_tall_as_the_text) {
    QVNewsParser parser;
    auto detail = QVNewsDetailView::initWithFrame(ui::Rect(0, 0, 320, 504));
    detail->setAttrString(parser.attrStringFromMarkup(parseReply(kThreeParagraphs)));
    detail->setMedias(parser.medias());
    detail->buildFrame();
    auto built = detail->columnView();
    ASSERT_TRUE(built);

    // Measured in a 10000-point-high frame, then laid out at that height.
    const ui::TextFrame measured = ui::Framesetter(detail->attrString()).createFrame(ui::Rect(0, 0, 320, 10000));
    const ui::TextFrameLine& last = measured.lines().back();
    // Line origins are counted up from the bottom of the frame. With a last baseline at 9500.6 and
    // a descent of 4.3 this gives 10020 - 9500 + 4 = 524: 500 down to the baseline, 4 for the
    // descent and 20 to spare. Both values are truncated separately, and the comparison below is
    // exact, so the order of truncating and adding matters.
    const double height = 10020 - std::trunc(last.origin.y) + std::trunc(last.descent);
    EXPECT_EQ(built->frame().size.height, height);
    EXPECT_EQ(detail->contentSize().height, height);
    // Guards against the 10000-point measuring height ending up as the column's own height.
    EXPECT_LT(height, 1000);
    const ui::TextFrame& frame = *built->ctFrame();
    // Both layouts use the same width, so the lines must break at the same places. Only the
    // height, and with it the origins, differs.
    EXPECT_EQ(frame.lines().size(), measured.lines().size());

    // The placeholder's line holds the image alone (and its line break).
    const auto location = static_cast<std::size_t>(parser.medias()[0]->location);
    // Finds the line whose half-open character range contains the placeholder.
    const auto line = std::find_if(frame.lines().begin(), frame.lines().end(), [&](const ui::TextFrameLine& l) {
        return l.location <= location && location < l.location + l.length;
    });
    ASSERT_NE(line, frame.lines().end());
    // Starting exactly at the placeholder and holding two characters, the space and its line
    // break, proves that no text shares the line.
    EXPECT_EQ(line->location, location);
    EXPECT_EQ(line->length, 2u);
    ASSERT_EQ(built->medias().size(), 1u);
    const QVNewsDetailColumnView::MediaEntry& entry = built->medias()[0];
    // An entry is three strings: the picture's address, its rectangle written as text, and the
    // name of a module class. entryRect() turns the second back into a rectangle.
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[0], "http://p/1.jpg");
    EXPECT_EQ(entry[2], "QVModuleNewsImages");
    const ui::Rect placed = QVNewsDetailColumnView::entryRect(entry);
    EXPECT_EQ(entry[1], ui::toString(placed));
    EXPECT_EQ(placed.size, ui::Size(200, 100));

    // Centred across the column, between the first and the third paragraph.
    auto picture = std::dynamic_pointer_cast<sdk::RemoteImageView>(built->viewWithTag(100));
    ASSERT_TRUE(picture);
    // The x is (320 - 200) / 2 = 60. For the y, the line's origin counts from the bottom while
    // views count from the top: height - origin.y is the baseline seen from the top, and the
    // picture stands on it, so its top edge is 100 higher.
    EXPECT_EQ(picture->frame(), ui::Rect(60, height - line->origin.y - 100, 200, 100));
    // Stepping one line back and one forward is valid because the heading and the first paragraph
    // come before the picture's line and the third paragraph follows it.
    const double firstBaseline = height - (line - 1)->origin.y;
    const double thirdBaseline = height - (line + 1)->origin.y;
    EXPECT_LT(firstBaseline, picture->frame().origin.y);
    // Baseline minus ascent is the top of the third paragraph's line, which has to lie below the
    // picture's bottom edge.
    EXPECT_GT(thirdBaseline - (line + 1)->ascent, picture->frame().maxY());
    EXPECT_EQ(picture->imageURL(), "http://p/1.jpg");
}

TEST_F(ParsedDetailTest, the_browser_opens_on_the_tapped_picture_at_full_size) {
    openDetail();
    ASSERT_TRUE(column());
    // The detail has three pictures and then a video. The index in this list gives the views their
    // identity: tags count up from 100, and the video's button is named with index 3.
    ASSERT_EQ(column()->medias().size(), 4u);
    // Tag 102 is 100 + 2, the third picture, so the browser has to open at index 2.
    auto third = column()->viewWithTag(102);
    ASSERT_TRUE(third);
    // Calls the handler directly with the picture's own recognizer, from which it can tell which
    // picture was tapped.
    column()->tapImage(*third->gestureRecognizers().front());

    auto browser = sdk::PhotoBrowser::shownBrowser();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPhotoIndex(), 2u);
    // All three pictures are handed over, not just the tapped one, and the video is left out.
    std::vector<std::string> urls;
    for (const auto& photo : browser->photos()) urls.push_back(photo.url);
    const std::string base = kDetailPictures;
    // "p1.jpg.thumb.jpg" is the thumbnail of "p1.jpg"; "p3.jpg" is full size already.
    EXPECT_EQ(urls, (std::vector<std::string>{base + "p1.jpg", base + "p2.jpg", base + "p3.jpg"}));
    // The photo refers to its picture view weakly, so it must be locked before comparing. It has
    // to be the same view that was tapped.
    EXPECT_EQ(browser->photos()[2].sourceView.lock(), third);
    EXPECT_EQ(sdk::StandInLog::shared().names(sdk::PhotoBrowser::kFacility), (std::vector<std::string>{"show"}));
    browser->hide();
}

TEST_F(ParsedDetailTest, a_videos_play_button_plays_it_full_screen) {
    openDetail();
    // The number in the name is the index in the column's media list, where the video comes after
    // pictures 0 to 2.
    auto play = ui::query::find<ui::Button>(column(), "play3");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->frame().size, ui::Size(106, 106));
    ASSERT_TRUE(play->imageForState(ui::ControlState::Normal));
    EXPECT_EQ(play->imageForState(ui::ControlState::Normal)->name(), "infoNews_bf");
    ASSERT_TRUE(play->imageForState(ui::ControlState::Highlighted));
    EXPECT_EQ(play->imageForState(ui::ControlState::Highlighted)->name(), "infoNews_bfON");
    // The screen is the first controller up the column's superviews.
    EXPECT_EQ(column()->viewController(), screen);
    // The button is passed in because the handler has to learn from it which video to play.
    column()->tapVideo(*play);
    settle();
    auto presented = screen->navigationController()->presentedViewController();
    // The player is represented by a placeholder screen that records the properties it was made
    // with. It is presented inside a navigation controller of its own, so the class is asked of
    // the presented stack and the properties are read from the stack's first screen.
    ASSERT_EQ(placeholderClassOf(presented), "MPMoviePlayerNewViewController");
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    auto player = std::dynamic_pointer_cast<NotBuiltYetViewController>(stack->viewControllers().front());
    EXPECT_EQ(*player->properties().findString("contentURL"), "http://hls.bcs.test/vod/master.m3u8");
    EXPECT_EQ(player->properties().findInt("controlStyle"), 2);
    EXPECT_EQ(player->properties().findBool("liveBool"), false);
    // Full screen also means that the player's own stack shows no navigation bar.
    EXPECT_TRUE(stack->isNavigationBarHidden());
}

TEST_F(ParsedDetailTest, a_failed_request_alerts_and_leaves_the_screen_empty) {
    // Set before the screen opens, so that its first and only request here meets the broken reply.
    server.route("host.old", "GET", "/news/parsed/6001.json", news_test::brokenReply());
    openDetail();
    // Searched from the window, since the alert need not be inside the screen's own view.
    auto alert = ui::query::find<QVAlertView>(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "请求失败");
    EXPECT_EQ(alert->messageLabel()->text(), "获取资讯详情失败。");
    // Without a reply nothing is laid out, so the detail view has no column at all rather than an
    // empty one.
    EXPECT_FALSE(column());
}

TEST_F(ParsedDetailTest, a_detail_shows_its_heading_text_a_picture_and_a_video) {
    const std::string pictures = kDetailPictures;
    // One paragraph, then a picture and a video, each with its own placeholder. The adjacent raw
    // strings join into one JSON text, broken up only to insert the address of the pictures.
    server.route("host.old", "GET", "/news/parsed/7001.json",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","title":"城市轨道新线今日开通",)"
                                      R"("source":"城市新闻网","date":"2024-03-01",)"
                                      R"("body":"新线全长二十公里，沿途设站十五座。</p><!--IMG#1--></p><!--VIDEO#1--></p>",)"
                                      R"("img":[{"ref":"<!--IMG#1-->","width":240,"height":150,"imgurl":")" +
                                      pictures + R"(p1.jpg.thumb.jpg"}],)"
                                      R"("video":[{"ref":"<!--VIDEO#1-->","playurl_ios":"http://hls.bcs.test/vod/master.m3u8",)"
                                      R"("imgwidth":240,"imgheight":150,"imgurl":")" +
                                      pictures + R"(p2.jpg.thumb.jpg"}]})"));
    openDetail("http://old.quvimarsk.test/news/parsed/7001.json");
    // Compares the settled screen with the stored picture of that name. A deliberate change to the
    // layout therefore needs a new stored picture.
    const auto result = render::snapshotScreen("news_parsed_detail", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
