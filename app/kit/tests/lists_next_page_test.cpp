// The load-more rule of the paged lists: the mark, one page at a time, and a
// failed page put back (page 1 included).

#include <gtest/gtest.h>

#include "app/kit/lists/NextPagePaging.h"
#include "platform/ui/scroll/ScrollView.h"

namespace {

// A 400-point table over `content` points of rows, scrolled to `offset`.
std::shared_ptr<ui::ScrollView> table(double content, double offset) {
    auto view = ui::ScrollView::create(ui::Rect(0, 0, 320, 400));
    view->setContentSize(ui::Size(320, content));
    view->setContentOffset(ui::Point(0, offset));
    return view;
}

TEST(NextPagePaging, asks_at_or_past_the_mark_and_not_before_it) {
    struct Case {
        double content, offset;
        bool morePages;
        bool asks;
    };
    const Case cases[] = {
        {1000, 604, true, false},   // 4 points past the end
        {1000, 605, true, true},    // exactly at the mark
        {1000, 606, true, true},    // past it
        {1000, 605.7, true, true},  // whole points
        {1000, 640, false, false},  // the last page is in
        {300, 4, true, false},      // a short list's end is its top
        {300, 5, true, true},
    };
    for (const Case& c : cases) {
        kit::NextPagePaging paging(5);
        EXPECT_EQ(paging.takeScroll(*table(c.content, c.offset), c.morePages), c.asks)
            << c.content << " " << c.offset;
        EXPECT_EQ(paging.page(), c.asks ? 2 : 1);
        EXPECT_EQ(paging.loading(), c.asks);
    }
}

TEST(NextPagePaging, asks_for_one_page_at_a_time_and_puts_a_failed_page_back) {
    kit::NextPagePaging paging(10);
    auto past = table(1000, 700);
    ASSERT_TRUE(paging.takeScroll(*past, true));
    EXPECT_FALSE(paging.takeScroll(*past, true)) << "page 2 is still on its way";
    EXPECT_EQ(paging.page(), 2);

    paging.failed();
    EXPECT_EQ(paging.page(), 1);
    EXPECT_FALSE(paging.loading());
    ASSERT_TRUE(paging.takeScroll(*past, true)) << "the failed page is asked for again";
    EXPECT_EQ(paging.page(), 2);
    paging.arrived();
    ASSERT_TRUE(paging.takeScroll(*past, true));
    EXPECT_EQ(paging.page(), 3);

    paging.restart();
    paging.requested();
    EXPECT_EQ(paging.page(), 1);
    EXPECT_FALSE(paging.takeScroll(*past, true));
    paging.failed();
    EXPECT_EQ(paging.page(), 1) << "page 1 never goes below 1";
}

// A failed page 1 (the first load, or a reload of a longer list) is asked
// for again by the next scroll: page 2 would stand as the whole list, or
// follow rows the reload was to replace.
TEST(NextPagePaging, asks_for_a_failed_page_one_again_rather_than_page_two) {
    auto past = table(1000, 700);
    for (const bool reload : {false, true}) {
        kit::NextPagePaging paging(10);
        if (reload) {
            ASSERT_TRUE(paging.takeScroll(*past, true));
            paging.arrived();
            paging.restart();
        }
        paging.requested();
        paging.failed();
        ASSERT_TRUE(paging.takeScroll(*past, true)) << reload;
        EXPECT_EQ(paging.page(), 1) << reload;
        paging.arrived();
        ASSERT_TRUE(paging.takeScroll(*past, true)) << reload;
        EXPECT_EQ(paging.page(), 2) << "after page 1 is in, paging goes on as before";
    }

    kit::NextPagePaging paging(10);
    paging.requested();
    paging.failed();
    paging.restart();
    paging.requested();
    paging.arrived();
    ASSERT_TRUE(paging.takeScroll(*past, true));
    EXPECT_EQ(paging.page(), 2) << "a page 1 asked again some other way settles the retry";
}

}  // namespace
