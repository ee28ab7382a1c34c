#pragma once

// The load-more rule of a list that asks for its pages one at a time as it
// is scrolled: the next page is asked for once the table has been scrolled
// to the mark (a distance past its end, in whole points; the end of a list
// shorter than the table is its top) or further, while more pages exist and
// no page is on its way. The page number grows when a page is asked for; a
// page that fails puts it back, so the next scroll asks for it again. A
// failed page 1 (the first load, or a reload) is asked for again too, not
// page 2: page 2 would stand in for the whole list, or follow rows the
// failed reload should have replaced.

namespace ui {
class ScrollView;
}

namespace kit {

class NextPagePaging {
public:
    // `distance`: how far past the end of the table the mark lies.
    explicit NextPagePaging(double distance) : distance_(distance) {}

    // The page asked for last (1 at start).
    int page() const { return page_; }
    bool loading() const { return loading_; }

    // Starts over at page 1 (the next page asked for replaces the list).
    void restart() {
        page_ = 1;
        firstPageAgain_ = false;
    }
    // Goes on after `page`, the last page the list shows (a refresh that
    // failed left the pages it had): the next scroll asks for the one after.
    void resumeAfter(int page) {
        page_ = page < 1 ? 1 : page;
        firstPageAgain_ = false;
    }
    // The page page() is on its way (the first one, or one asked again).
    void requested() {
        loading_ = true;
        firstPageAgain_ = false;
    }
    // Whether this scroll asks for the next page; when it does, the page
    // number grows (or stays 1 after a failed page 1) and that page counts
    // as on its way.
    bool takeScroll(const ui::ScrollView& table, bool morePages);
    // The page asked for arrived.
    void arrived() { loading_ = false; }
    // It failed: the page number goes back to the one before.
    void failed();

    // Whole points the table is scrolled past its end (negative above it).
    static double pointsPastEnd(const ui::ScrollView& table);

private:
    double distance_;
    int page_ = 1;
    bool loading_ = false;
    bool firstPageAgain_ = false;
};

}  // namespace kit
