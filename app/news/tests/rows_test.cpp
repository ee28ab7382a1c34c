// The news row views: the frames of each variant with and without a
// picture, the play mark, the digest cut, read items in grey, the tap
// button's one target, the text-measuring class methods, the row of three
// pictures, and a picture of a row of each kind.

#include <gtest/gtest.h>

#include "app/news/rows/PrivateRecords.h"
#include "app/news/Advertising.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/ImageListCell.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/news/rows/QVMorePicTableViewCell.h"
#include "app/news/tests/news_fixture.h"
#include "app/storage/DataBase.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr const char* kPictures = "http://static.broadcaster.test/news/";

std::shared_ptr<ImageShow> rowPicture(const std::string& name) {
    auto image = ImageShow::create();
    image->src = std::string(kPictures) + name;
    return image;
}

// The title is 17 characters long: at 14 points each that is 238 points, so it takes two lines at
// a width of 222 and one at 300. Without a picture name image_Image stays unset, as the text-only
// tests need.
std::shared_ptr<News> rowItem(const std::string& id, std::optional<std::string> pictureName = std::nullopt) {
    auto news = News::create();
    news->newsId = id;
    news->title = "市政府召开常务会议部署城市更新工作";
    news->content = "会议研究了老旧小区改造和公共空间建设。";
    news->date = "2014-05-12 09:30";
    if (pictureName) news->image_Image = rowPicture(*pictureName);
    return news;
}

ui::Rect frameOf(const ui::View& view) { return view.frame(); }

// Puts each row at the top left of the fixture's window, so that row coordinates and window
// coordinates are the same and a tap can be given in either.
class RowsTest : public news_test::NewsScreenTest {
protected:
    static constexpr ui::Rect kRow{0, 0, 320, 70};

    // Each call adds a new view at the same frame without removing earlier ones, so in a loop the
    // rows lie on top of each other; the checks read only the view returned.
    template <class View>
    std::shared_ptr<View> row() {
        auto view = View::create(kRow);
        window->addSubview(view);
        return view;
    }
};

TEST_F(RowsTest, a_news_row_with_a_picture_puts_the_text_beside_it_and_the_time_at_the_bottom_right) {
    auto view = row<SingleRowHeightNewsView>();
    view->setNews(rowItem("1", "n1.png"));
    view->layoutIfNeeded();

    EXPECT_FALSE(view->imgView()->isHidden());
    EXPECT_EQ(frameOf(*view->imgView()), ui::Rect(8, 3, 80, 64));
    // Two lines of 14 points at 222 wide: 2 × 17.
    EXPECT_EQ(frameOf(*view->titleLbl()), ui::Rect(96, 6, 222, 34));
    // Below a two-line title (6 + 34 + 4) one whole digest line of 15
    // fits above the last 6 points of the row.
    EXPECT_FALSE(view->textLbl()->isHidden());
    EXPECT_EQ(view->textLbl()->frame().origin, ui::Point(96, 44));
    EXPECT_EQ(view->textLbl()->frame().size.height, 15);
    // The time is placed from the row's bottom: 70 - 12 = 58. Its right edge is at 160 + 150 =
    // 310, ten points short of the row's end.
    EXPECT_EQ(frameOf(*view->timeLab()), ui::Rect(160, 58, 150, 10));
    EXPECT_EQ(view->timeLab()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(view->timeLab()->text(), "2014-05-12 09:30");
    EXPECT_EQ(frameOf(*view->bottomBtn()), kRow);
    EXPECT_EQ(frameOf(*view->sectionLine()), ui::Rect(0, 69, 320, 1));
}

// The label's height must be a whole number of lines. At 70 high there are 37 points from 27 down
// to 64, enough for two lines (30) but not three (45); at 60 there are 27, enough for one.
TEST_F(RowsTest, the_digest_takes_the_whole_lines_that_end_six_points_above_the_rows_bottom) {
    struct Case {
        double rowHeight;
        int lines;
    };
    // Below a one-line title (6 + 17 + 4) the digest starts at 27, and its
    // lines are 15 high: (70 - 6 - 27) / 15 is 2.47, (60 - 6 - 27) / 15 is 1.8.
    for (const Case& c : {Case{70, 2}, Case{60, 1}}) {
        SCOPED_TRACE(c.rowHeight);
        auto view = SingleRowHeightNewsView::create(ui::Rect(0, 0, 320, c.rowHeight));
        window->addSubview(view);
        auto news = rowItem("1", "n1.png");
        // Three characters keep the title on one line, which is what puts the digest at 27. The
        // digest of 32 characters is long enough to fill every line it is given.
        news->title = "短标题";
        news->content = "今天上午六时，地铁三号线北延段正式开通试运营，沿线居民出行更方便";
        view->setNews(news);
        view->layoutIfNeeded();

        const auto label = view->textLbl();
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(frameOf(*view->timeLab()), ui::Rect(160, c.rowHeight - 12, 150, 10));
        EXPECT_EQ(label->frame().origin, ui::Point(96, 27));
        EXPECT_EQ(label->frame().size.height, 15 * c.lines);
        EXPECT_LE(label->frame().maxY(), c.rowHeight - 6);
        EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
        // Lays the shown text out again with the label's own font, size and limits, so the count
        // is of lines that really fit and not only of the label's height divided by 15.
        const auto shown = ui::TextMetrics::layout(label->text(), label->font(), label->frame().size,
                                                   label->lineBreakMode(), label->numberOfLines());
        EXPECT_EQ(shown.lines.size(), static_cast<std::size_t>(c.lines));
    }
}

TEST_F(RowsTest, a_news_row_without_a_picture_starts_its_text_at_six_and_uses_the_width_less_twenty) {
    auto view = row<SingleRowHeightNewsView>();
    auto news = rowItem("1");
    news->videoIphoneURL = "http://vod.broadcaster.test/v.mp4";
    view->setNews(news);
    view->layoutIfNeeded();

    EXPECT_TRUE(view->imgView()->isHidden());
    EXPECT_TRUE(view->videoImageView()->isHidden());
    EXPECT_EQ(view->titleLbl()->frame().origin, ui::Point(6, 6));
    EXPECT_EQ(view->titleLbl()->frame().size.width, 300);
    EXPECT_EQ(view->textLbl()->frame().origin.x, 6);
}

TEST_F(RowsTest, the_play_mark_shows_centred_on_the_picture_only_for_an_item_with_a_video_and_a_picture) {
    struct Case {
        bool picture;
        std::optional<std::string> video;
        bool shown;
    };
    // An empty address counts as no video, the same as an unset one, and a video without a picture
    // shows no mark either.
    for (const Case& c : {Case{true, "http://vod.broadcaster.test/v.mp4", true}, Case{true, "", false},
                          Case{true, std::nullopt, false}, Case{false, "http://vod.broadcaster.test/v.mp4", false}}) {
        auto view = row<SingleRowHeightNewsView>();
        auto news = rowItem("1", c.picture ? std::optional<std::string>("n1.png") : std::nullopt);
        news->videoIphoneURL = c.video;
        view->setNews(news);
        view->layoutIfNeeded();
        EXPECT_EQ(!view->videoImageView()->isHidden(), c.shown) << c.picture << " " << c.video.value_or("none");
        if (c.shown) {
            EXPECT_EQ(view->videoImageView()->center(), view->imgView()->center());
        }
    }
}

TEST_F(RowsTest, a_digest_of_up_to_twenty_eight_characters_shows_whole_and_a_longer_one_is_cut) {
    // Ten, ten and eight characters make 28, which is 84 bytes in UTF-8, so a limit counted in
    // bytes would cut this text. The 29th character triggers the cut: the result keeps the first
    // 28 and puts three dots in place of the rest.
    const std::string twentyEight = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八";
    struct Case {
        std::optional<std::string> digest;
        std::string shown;
    };
    for (const Case& c : {Case{twentyEight, twentyEight}, Case{twentyEight + "九", twentyEight + "..."},
                          Case{"abc", "abc"}, Case{std::nullopt, ""}}) {
        EXPECT_EQ(SingleRowHeightNewsView::shownDigest(c.digest), c.shown);
        auto view = row<SingleRowHeightNewsView>();
        auto news = rowItem("1", "n1.png");
        news->content = c.digest;
        view->setNews(news);
        view->layoutIfNeeded();
        EXPECT_EQ(view->textLbl()->text(), c.shown);
    }
}

TEST_F(RowsTest, a_picture_record_without_an_address_shows_the_placeholder_and_loads_nothing) {
    auto view = row<SingleRowHeightNewsView>();
    auto news = rowItem("1");
    news->image_Image = ImageShow::create();  // "src" was the JSON null
    view->setNews(news);
    // A load started by setNews gets its chance to reach the server here, so an empty request list
    // below means that none was started.
    settle();
    view->layoutIfNeeded();
    // The picture view is visible although nothing can be loaded: the record's presence, not its
    // address, decides this.
    EXPECT_FALSE(view->imgView()->isHidden());
    ASSERT_TRUE(view->imgView()->image());
    EXPECT_EQ(view->imgView()->image()->name(), ui::Image::imageNamed(SingleRowHeightNewsView::kPlaceholder)->name());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RowsTest, a_read_item_has_a_grey_title_at_every_layout_and_an_unread_one_a_black_title) {
    auto view = row<SingleRowHeightNewsView>();
    auto news = rowItem("read-1", "n1.png");
    view->setNews(news);
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLbl()->textColor(), ui::Color::blackColor());

    news->addToRead();
    ASSERT_TRUE(news->isRead());
    // setNews is not called again: the layout itself picks up that the item is now read. Without
    // this call layoutIfNeeded would have nothing to do and the title would stay black.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLbl()->textColor(), ui::Color::grayColor());
}

// The mark is the database's: an item read from another screen (another
// record of the same item) shows grey at its row's first layout.
TEST_F(RowsTest, a_row_shows_an_item_read_from_another_screen_grey) {
    // Each rowItem call makes a separate record, so only the shared id "read-2" can carry the mark
    // from one to the next.
    rowItem("read-2", "n1.png")->addToRead();  // read from another screen
    ASSERT_TRUE(rowItem("read-2", "n1.png")->isRead());
    auto view = row<SingleRowHeightNewsView>();
    view->setNews(rowItem("read-2", "n1.png"));  // the same item in a later page
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLbl()->textColor(), ui::Color::grayColor());
    // The same view takes an unread item next, so the grey must be undone and not left over from
    // the item before.
    view->setNews(rowItem("unread-2", "n1.png"));
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLbl()->textColor(), ui::Color::blackColor());
}

struct Target {
    int taps = 0;
    void tapped(ui::Button&) { ++taps; }
};

TEST_F(RowsTest, assigning_a_target_twice_leaves_only_the_second_on_the_tap_button) {
    auto view = row<SingleRowHeightNewsView>();
    auto first = std::make_shared<Target>();
    auto second = std::make_shared<Target>();
    // Both targets stay alive for the whole test, so a count of zero for the first means that its
    // action was removed and not that the object had gone.
    view->assignTarget(first, &Target::tapped);
    view->assignTarget(second, &Target::tapped);
    view->setNews(rowItem("1", "n1.png"));
    view->layoutIfNeeded();

    EXPECT_EQ(view->bottomBtn()->actionCount(ui::ControlEvent::TouchUpInside), 1u);
    // This point lies inside the time label (160 to 310 across, 58 to 68 down), yet the tap
    // reaches the button, which covers the whole row.
    ui::TouchDriver::tap(ui::Point(200, 60));
    EXPECT_EQ(first->taps, 0);
    EXPECT_EQ(second->taps, 1);
}

TEST_F(RowsTest, a_subject_row_puts_its_title_beside_the_picture_or_alone_at_ten_ten) {
    auto subject = Subject::create();
    subject->title = "专题：城市更新";
    auto view = row<SubjectView>();
    view->setSubject(subject);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->imgView()->isHidden());
    EXPECT_EQ(frameOf(*view->titleLbl()), ui::Rect(10, 10, 320, 50));
    EXPECT_EQ(view->titleLbl()->lineBreakMode(), ui::LineBreakMode::TruncateTail);
    EXPECT_EQ(view->titleLbl()->numberOfLines(), 2);

    // Adding the picture and handing the subject over again changes the layout: the title moves to
    // 110, ten points past the picture of 100, and shrinks to 200 so that it ends at 310.
    subject->image_Image = rowPicture("s1.png");
    view->setSubject(subject);
    view->layoutIfNeeded();
    EXPECT_EQ(frameOf(*view->imgView()), ui::Rect(0, 0, 100, 70));
    EXPECT_EQ(frameOf(*view->titleLbl()), ui::Rect(110, 10, 200, 50));
    EXPECT_EQ(frameOf(*view->insetLine()), ui::Rect(10, 69, 300, 1));
    EXPECT_EQ(frameOf(*view->bottomBtn()), kRow);
}

TEST_F(RowsTest, the_picture_rows_fill_the_row_with_their_records_picture_and_lay_out_no_text) {
    // The news and subject rows take the picture in bigImage_Image, so image_Image is left unset
    // here, while both advert rows share the advert's single image.
    auto news = rowItem("1");
    news->bigImage_Image = rowPicture("banner1.png");
    auto ad = Advertising::create();
    ad->image = rowPicture("ad1.png");
    auto subject = Subject::create();
    subject->bigImage_Image = rowPicture("s1.png");

    // Views of different classes are held through NewsPreview together with the placeholder each
    // should use, so one loop can check them all. Both advert rows expect the same placeholder,
    // and the big subject row expects the two-row one.
    std::vector<std::pair<std::shared_ptr<NewsPreview>, std::string>> views;
    auto big = row<BigNewsView>();
    big->setNews(news);
    views.emplace_back(big, BigNewsView::kPlaceholder);
    auto advert = row<AdView>();
    advert->setAd(ad);
    views.emplace_back(advert, AdView::kPlaceholder);
    auto bigAdvert = row<BigAdView>();
    bigAdvert->setAd(ad);
    views.emplace_back(bigAdvert, AdView::kPlaceholder);
    auto bigSubject = row<BigSubjectView>();
    bigSubject->setSubject(subject);
    views.emplace_back(bigSubject, NewsPreview::kTwoRowPlaceholder);

    for (const auto& [view, placeholder] : views) {
        view->layoutIfNeeded();
        SCOPED_TRACE(view->className());
        EXPECT_FALSE(view->imgView()->isHidden());
        EXPECT_EQ(frameOf(*view->imgView()), kRow);
        EXPECT_EQ(frameOf(*view->bottomBtn()), kRow);
        // An empty rectangle shows that the layout gave the label no frame; the picture alone
        // fills the row.
        EXPECT_EQ(frameOf(*view->titleLbl()), ui::Rect());
        EXPECT_EQ(frameOf(*view->timeLab()), ui::Rect());
        EXPECT_EQ(view->defaultImg()->name(), ui::Image::imageNamed(placeholder)->name());
        EXPECT_EQ(sdk::imageURLOf(*view->imgView()), view->image()->src.value_or(""));
    }
    // Without a record there is no picture.
    auto empty = row<AdView>();
    // setAd is not called here, so the layout has to cope with having no record.
    empty->layoutIfNeeded();
    EXPECT_TRUE(empty->imgView()->isHidden());
}

TEST_F(RowsTest, a_channel_name_row_shows_the_name_as_its_title) {
    auto view = row<MoreChannelView>();
    view->setChannelName("更多频道");
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLbl()->text(), "更多频道");
    EXPECT_EQ(frameOf(*view->titleLbl()), ui::Rect(12, 0, 320, 39));
    EXPECT_EQ(frameOf(*view->bottomBtn()), kRow);
    EXPECT_TRUE(view->imgView()->isHidden());
}

TEST_F(RowsTest, the_notice_setters_show_a_title_and_a_one_line_text) {
    auto view = row<NewsPreview>();
    auto comment = std::make_shared<PrivateComment>();
    comment->userName = "小王";
    comment->comment = "说得好";
    // The labels are read without a layout, so the setters must write the texts themselves. One
    // view takes all three kinds in turn, and each setter must replace the title that the one
    // before it left.
    view->setPrivateComment(comment);
    EXPECT_EQ(view->titleLbl()->text(), "小王");
    EXPECT_EQ(view->textLbl()->text(), "说得好");
    EXPECT_EQ(view->textLbl()->numberOfLines(), 1);
    auto email = std::make_shared<PrivateEmail>();
    email->title = "系统通知";
    email->content = "您的报料已采用";
    view->setPrivateEmail(email);
    EXPECT_EQ(view->titleLbl()->text(), "系统通知");
    EXPECT_EQ(view->textLbl()->text(), "您的报料已采用");
    auto info = std::make_shared<PrivateInfo>();
    info->title = "活动提醒";
    view->setPrivateInfo(info);
    EXPECT_EQ(view->titleLbl()->text(), "活动提醒");
    EXPECT_EQ(view->image(), nullptr);
}

// Class methods need no window, so the test runs without the fixture. Three numbers drive the
// results: a line is 17 high, ten characters of 14 points fill a width of 140, and 30 characters
// need three lines.
TEST(NewsPreviewMeasuringTest, the_class_methods_measure_within_line_limits) {
    const ui::Font font = ui::Font::systemFontOfSize(14);
    // 30 CJK characters: 420 points on one line, three lines at 140.
    const std::string cjk = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    double singleLine = 0;
    // A limit of two lines gives 2 × 17 = 34 although the text needs three. The last argument
    // receives the height of one line and may be left out, as the calls below do.
    EXPECT_EQ(NewsPreview::string(cjk, font, 140, 2, ui::LineBreakMode::CharWrap, &singleLine), ui::Size(140, 34));
    EXPECT_EQ(singleLine, 17);
    // Below one line the height is free.
    EXPECT_EQ(NewsPreview::string(cjk, font, 140, 0, ui::LineBreakMode::CharWrap), ui::Size(140, 51));
    // Empty text has no size at all, not even the height of one line.
    EXPECT_EQ(NewsPreview::string("", font, 140, 2, ui::LineBreakMode::CharWrap), ui::Size(0, 0));

    auto label = ui::Label::create();
    label->setFont(font);
    label->setText(cjk);
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    // sizeWithlable keeps to the label's limit of one line, so the height is 17. sizeByLable
    // further down goes past that limit and returns all three lines, 51.
    EXPECT_EQ(NewsPreview::sizeWithlable(*label, 140), ui::Size(140, 17));
    EXPECT_EQ(NewsPreview::singleLineHeightWithlable(*label, 140), 17);
    // 420 / 140 + 2 lines, all of them needed.
    EXPECT_EQ(NewsPreview::maxLine(*label, 140), 5);
    EXPECT_EQ(NewsPreview::sizeByLable(*label, 140), ui::Size(140, 51));
    // At 1000 wide the text takes less than one line, so 420 / 1000 counts as 0 and only the two
    // extra lines are left.
    EXPECT_EQ(NewsPreview::maxLine(*label, 1000), 2);
}

TEST_F(RowsTest, the_row_of_three_pictures_places_them_between_margins_of_fifteen_and_gaps_of_thirty) {
    auto cell = QVMorePicTableViewCell::create();
    EXPECT_EQ(cell->reuseIdentifier(), "morePrice");
    EXPECT_EQ(frameOf(*cell->titleL()), ui::Rect(15, 10, 290, 15));
    // Two margins of 15 and two gaps of 30 take 90 of the 320 points, and the three pictures share
    // the remaining 230, about 76.67 each. They start at 15, about 121.67 and about 228.33.
    const double width = (320.0 - 90) / 3;
    EXPECT_EQ(frameOf(*cell->pic1()), ui::Rect(15, 35, width, 60));
    // Each picture begins thirty points after the one before.
    for (const auto& [left, right] : {std::pair{cell->pic1(), cell->pic2()}, std::pair{cell->pic2(), cell->pic3()}}) {
        EXPECT_DOUBLE_EQ(right->frame().minX(), left->frame().maxX() + 30);
        EXPECT_DOUBLE_EQ(right->frame().size.width, width);
        EXPECT_EQ(right->frame().origin.y, 35);
        EXPECT_EQ(right->frame().size.height, 60);
    }
    EXPECT_DOUBLE_EQ(cell->pic3()->frame().maxX(), 305);

    auto news = rowItem("1");
    news->photo = std::string(kPictures) + "m1.png";
    news->photo1 = std::string(kPictures) + "m2.png";
    news->photo2 = std::string(kPictures) + "m3.png";
    // The three addresses are set before this call, and the checks below dereference them. They
    // differ, so a picture given its neighbour's address would be noticed.
    cell->setCellContent(*news);
    EXPECT_EQ(cell->titleL()->text(), *news->title);
    EXPECT_EQ(sdk::imageURLOf(*cell->pic1()), *news->photo);
    EXPECT_EQ(sdk::imageURLOf(*cell->pic2()), *news->photo1);
    EXPECT_EQ(sdk::imageURLOf(*cell->pic3()), *news->photo2);
}

TEST_F(RowsTest, the_picture_grid_cell_comes_from_its_interface_file_with_a_picture_over_a_title) {
    auto cell = ImageListCell::cell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ImageListCell");
    ASSERT_TRUE(cell->imageView());
    ASSERT_TRUE(cell->textLabel());
    // Only the bottom edges are compared: the title has to reach below the picture, but it may
    // overlap the picture's lower part.
    EXPECT_LT(cell->imageView()->frame().maxY(), cell->textLabel()->frame().maxY());
}

// A column of rows as the channel lists show them, with their pictures.
TEST_F(RowsTest, a_row_of_each_kind_looks_as_it_should) {
    // Four rows of 70 and one of 100 make 380. The rows are placed at 0, 70, 140, 240 and 310, so
    // the last one ends exactly at the column's bottom.
    auto column = ui::View::create(ui::Rect(0, 0, 320, 70 * 4 + 100));
    column->setBackgroundColor(ui::Color::grey255(248));
    window->addSubview(column);
    // Changes only the vertical position and keeps the size. Each row is created at the origin, so
    // its place in the column comes from here alone.
    auto add = [&](const std::shared_ptr<ui::View>& view, double y) {
        ui::Rect frame = view->frame();
        frame.origin.y = y;
        view->setFrame(frame);
        column->addSubview(view);
    };

    auto withPicture = SingleRowHeightNewsView::create(kRow);
    auto news = rowItem("1", "n1.png");
    news->videoIphoneURL = "http://vod.broadcaster.test/v.mp4";
    news->date = "2014-05-12 09:30";
    withPicture->setNews(news);
    add(withPicture, 0);

    auto withoutPicture = SingleRowHeightNewsView::create(kRow);
    auto plain = rowItem("2");
    plain->title = "气象台发布雷电黄色预警";
    plain->content = "预计今天下午到夜间有雷阵雨，局部伴有短时强降水和七级大风。";
    withoutPicture->setNews(plain);
    add(withoutPicture, 70);

    auto three = QVMorePicTableViewCell::create();
    // The pictures of this row end at 35 + 60 = 95, so it gets 100 points instead of 70.
    three->setFrame(ui::Rect(0, 0, 320, 100));
    auto multi = rowItem("3");
    multi->title = "城市夜景：灯光秀点亮两岸";
    multi->photo = std::string(kPictures) + "m1.png";
    multi->photo1 = std::string(kPictures) + "m2.png";
    multi->photo2 = std::string(kPictures) + "m3.png";
    three->setCellContent(*multi);
    add(three, 140);

    auto advert = AdView::create(kRow);
    auto ad = Advertising::create();
    ad->image = rowPicture("ad1.png");
    advert->setAd(ad);
    add(advert, 240);

    auto subjectRow = SubjectView::create(kRow);
    auto subject = Subject::create();
    subject->title = "专题：城市更新三年行动";
    subject->image_Image = rowPicture("s1.png");
    subjectRow->setSubject(subject);
    add(subjectRow, 310);

    // The rows are laid out and drawn after settling, because a picture still on its way would
    // leave a placeholder in the image and the comparison would fail.
    settle();
    column->layoutIfNeeded();
    auto image = render::renderView(*column, 2.0);
    ASSERT_TRUE(image);
    const auto result = render::matchGolden(*image, "news_rows", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
