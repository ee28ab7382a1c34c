#pragma once

// What the tip-off detail and the comments screen share of their comment
// table: the loaded comments (one section each, their replies as rows),
// the section headers and reply cells with their heights, and the paging
// rule of the next comment page.
//
// Paging: a page is asked for when the table has been scrolled to 10 points
// past its end or further (whole points; the end of a list shorter than the
// table is its top), while more pages exist and no page is loading; a page
// that fails is asked for again by the next scroll.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/disclose/comments/Disclose_CommentSectionView.h"
#include "app/disclose/models/Disclose_CommentRecord.h"
#include "app/kit/lists/NextPagePaging.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class ScrollView;
}

class DiscloseCommentTable {
public:
    static constexpr const char* kReplyCellIdentifier = "PhotoCell";
    // How far past the end of the table a scroll asks for the next page.
    static constexpr double kNextPageDistance = 10;

    DiscloseCommentTable(double width, Disclose_CommentSectionView::ButtonPlacement placement)
        : width_(width), placement_(placement) {}

    std::vector<Disclose_CommentRecord>& comments() { return comments_; }
    const std::vector<Disclose_CommentRecord>& comments() const { return comments_; }
    // The comment of a section, or nothing outside the list.
    const Disclose_CommentRecord* comment(long section) const;
    // The reply of a row, or nothing outside the list.
    const Disclose_CommentRecord* reply(const ui::IndexPath& ip) const;

    long numberOfSections() const { return static_cast<long>(comments_.size()); }
    long numberOfRows(long section) const;
    std::shared_ptr<ui::View> headerView(long section,
                                         const std::weak_ptr<Disclose_CommentSectionViewDelegate>& delegate) const;
    double headerHeight(long section) const;
    ui::TableViewCellPtr cell(ui::TableView& table, const ui::IndexPath& ip) const;
    double rowHeight(const ui::IndexPath& ip) const;

    // Paging: the page to ask for next and whether one is on its way.
    int currentPage() const { return paging_.page(); }
    bool pageLoading() const { return paging_.loading(); }
    // Starts over at page 1 (the next page asked for replaces the list).
    void restart() {
        paging_.restart();
        ++restarts_;
    }
    // How often the list started over: a further page asked for under an
    // earlier count belongs to a list that has gone and is not placed.
    std::uint64_t restarts() const { return restarts_; }
    // Whether this scroll asks for the next page; when it does, the page
    // number grows and the page counts as loading.
    bool takeScrollForNextPage(const ui::ScrollView& table, bool morePages) {
        return paging_.takeScroll(table, morePages);
    }
    // The page asked for (the first one too) is on its way.
    void pageRequested() { paging_.requested(); }
    // It arrived.
    void pageArrived() { paging_.arrived(); }
    // It failed: the next scroll asks for the same page again.
    void pageFailed() { paging_.failed(); }

private:
    double width_;
    Disclose_CommentSectionView::ButtonPlacement placement_;
    std::vector<Disclose_CommentRecord> comments_;
    kit::NextPagePaging paging_{kNextPageDistance};
    std::uint64_t restarts_ = 0;
};
