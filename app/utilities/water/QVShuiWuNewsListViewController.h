#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"

// The water news in tabs, one QVShuiWuListView per channel. Type 1: "企业动态",
// "停水公告", "排水检修", "用水常识" (channels "2", "1", "3", "4"); type 4:
// "供水水质", "排水水质" (channels "5", "6"); any other type has no tabs.
// The tab bar stays and the pages swipe. A tapped row's web address pushes
// the news detail onto the navigation controller (nothing opens without
// one). The type is set before the view loads.
class QVShuiWuNewsListViewController : public QVDianLiNewsListViewController {
public:
    static constexpr const char* kClassName = "QVShuiWuNewsListViewController";
    static constexpr std::int64_t kNewsType = 1;
    static constexpr std::int64_t kQualityType = 4;

    static std::shared_ptr<QVShuiWuNewsListViewController> create();
    std::string className() const override { return kClassName; }

protected:
    QVShuiWuNewsListViewController() = default;

    void chooseTabs() override;
    std::shared_ptr<QVDianLiListView> makeList() const override;
    std::string detailNotification() const override;
    bool hidesSingleTabBar() const override { return false; }
    bool swipesBetweenPages() const override { return true; }
    void showDetail(const std::shared_ptr<ui::ViewController>& detail) override;
};
