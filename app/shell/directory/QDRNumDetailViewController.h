#pragma once

// "详情", one number of the directory: a scrolling column of three white
// blocks over grey 248 — the service's icon and name, the hotline with a
// call button, and the introduction, whose block grows to hold its text
// (at least 50 points). Main thread only.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/shell/directory/PhoneCaller.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"

class QDRNumDetailViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kTitle = "详情";
    static constexpr double kBlockWidth = 320;
    static constexpr double kIntroTop = 130;
    static constexpr double kIntroWidth = 290;
    static constexpr double kLeastIntroHeight = 50;

    static std::shared_ptr<QDRNumDetailViewController> create();
    std::string className() const override { return "QDRNumDetailViewController"; }

    // The number entry, set before the screen is pushed.
    const base::Dictionary& allDic() const { return allDic_; }
    void setAllDic(base::Dictionary entry) { allDic_ = std::move(entry); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void callPhone(ui::Control& sender);

    const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return caller_.phoneCallWebView(); }

protected:
    QDRNumDetailViewController() = default;

private:
    void addHeaderBlock(double width);
    void addPhoneBlock(double width);
    // Adds the introduction block; returns its bottom.
    double addIntroductionBlock(double width);

    std::shared_ptr<ui::ScrollView> mainView_;
    PhoneCaller caller_;
    base::Dictionary allDic_;
};
