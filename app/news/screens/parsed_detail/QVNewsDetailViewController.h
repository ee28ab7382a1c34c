#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "platform/base/Value.h"

class QVNewsDetailView;

// A news item laid out natively from its parsed-detail reply: an empty
// title bar over a QVNewsDetailView. The link is requested once when the
// view loads; a failure shows "请求失败" / "获取资讯详情失败。" and leaves
// the screen empty.
class QVNewsDetailViewController : public QVBasicViewController {
public:
    static constexpr const char* kFailureTitle = "请求失败";
    static constexpr const char* kFailureMessage = "获取资讯详情失败。";

    static std::shared_ptr<QVNewsDetailViewController> create();
    std::string className() const override { return "QVNewsDetailViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void setLinkURL(std::string url) { linkURL_ = std::move(url); }
    const std::string& linkURL() const { return linkURL_; }
    const std::shared_ptr<QVNewsDetailView>& detailView() const { return detailView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QVNewsDetailViewController() = default;
    void showDetail(const std::optional<base::Value>& reply);
    void showFailure();

    std::string linkURL_;
    std::shared_ptr<QVNewsDetailView> detailView_;
};
