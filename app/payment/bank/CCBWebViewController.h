#pragma once

// The bank's web payment page ("建行支付") that the coach payment pushes: the
// in-app browser with its toolbar (back, forward, reload or stop), whose
// title follows each loaded page's document.title. The opener asks for the
// toolbar (selectBool) and picks the mode of the page's own back button
// (selectNum). Leaving by the bar's back item posts
// "AADDSADSADSAFDSDAF", on which the coach payment reads its order again.
//
// On a phone the toolbar shows as the page appears when selectBool is set
// and hides otherwise, and hides as the page goes; on a pad it is left
// alone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/nav/BrwWebViewController.h"

class CCBWebViewController : public BrwWebViewController {
public:
    static constexpr const char* kLeftNotification = "AADDSADSADSAFDSDAF";
    static constexpr const char* kOwnBarTitle = "建行支付";
    // The modes of the own bar's back button.
    static constexpr std::int32_t kBackToPayer = 1;
    static constexpr std::int32_t kBackOneScreen = 10;

    // The page of an address (an address that is no URL gives an empty
    // page); availableActions starts at 3.
    static std::shared_ptr<CCBWebViewController> initWithAddress(std::string_view address);
    static std::shared_ptr<CCBWebViewController> initWithURL(std::optional<net::URL> url);
    std::string className() const override { return "CCBWebViewController"; }

    std::int32_t selectNum() const { return selectNum_; }
    void setSelectNum(std::int32_t value) { selectNum_ = value; }
    // 1: the web view takes the whole height of the page.
    std::int32_t differTag() const { return differTag_; }
    void setDifferTag(std::int32_t value) { differTag_ = value; }
    // Kept for an opener; the page never reads it.
    const std::string& selectToolBar() const { return selectToolBar_; }
    void setSelectToolBar(std::string value) { selectToolBar_ = std::move(value); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The bar's back item: tells the payer the page was left, then pops it.
    void backPressed();
    // A bar of the page's own with the title and a back button running
    // popSuperView; the page's set-up does not build it.
    void initNavigation();
    // The own bar's back: mode 1 returns to the screen two below the page
    // (one screen when fewer lie below), mode 10 pops one screen, other
    // modes do nothing.
    void popSuperView();
    const std::shared_ptr<ui::View>& ownBar() const { return ownBar_; }

protected:
    CCBWebViewController() = default;

private:
    bool togglesToolbar() const;

    std::int32_t selectNum_ = 0;
    std::int32_t differTag_ = 0;
    std::string selectToolBar_;
    std::shared_ptr<ui::View> ownBar_;
};
