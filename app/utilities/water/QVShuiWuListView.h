#pragma once

#include <memory>
#include <string>

#include "app/utilities/electricity/news/QVDianLiListView.h"

// One water news channel as a paged list: the electricity news list with
// the water path "/water/main/RegularNewsList" and a tap posted as
// "QVShuiWuShowDetailViewController" (user information "linkURL"); a
// reload does not reset the page number before its reply, and the list
// starts only when it is placed in a superview, not when it is taken out.
class QVShuiWuListView : public QVDianLiListView {
public:
    static constexpr const char* kShowDetailNotification = "QVShuiWuShowDetailViewController";

    static std::shared_ptr<QVShuiWuListView> create();
    std::string className() const override { return "QVShuiWuListView"; }

    std::string listPath() const override { return "/water/main/RegularNewsList"; }
    std::string detailNotification() const override { return kShowDetailNotification; }
    // Page 1 again, the page number moving only when its reply arrives: a
    // failed reload leaves the next pull-up asking for the page after the
    // last one loaded.
    void reloadListView() override { loadListViewWithPage(1); }
    // Placed in a superview: the list starts (table sized, page 1, footer).
    // Taken out of its superview: nothing is loaded.
    void willMoveToSuperview(ui::View* newSuperview) override;

protected:
    QVShuiWuListView() = default;
};
