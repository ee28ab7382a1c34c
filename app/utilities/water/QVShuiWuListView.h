#pragma once

#include <memory>
#include <string>

#include "app/utilities/electricity/news/QVDianLiListView.h"

// One water news channel as a paged list: the electricity news list with
// the water path "/water/main/RegularNewsList" and a tap posted as
// "QVShuiWuShowDetailViewController" (user information "linkURL").
class QVShuiWuListView : public QVDianLiListView {
public:
    static constexpr const char* kShowDetailNotification = "QVShuiWuShowDetailViewController";

    static std::shared_ptr<QVShuiWuListView> create();
    std::string className() const override { return "QVShuiWuListView"; }

    std::string listPath() const override { return "/water/main/RegularNewsList"; }
    std::string detailNotification() const override { return kShowDetailNotification; }

protected:
    QVShuiWuListView() = default;
};
