#pragma once

// The cashier's bottom panel: the order's title and amount, the chosen
// source's icon and name, and the confirm button, whose tap goes to the
// weakly held delegate. The cashier loads it from its interface file
// "LMPayConfirmView" (the first object), a panel as wide as the screen.

#include <memory>
#include <optional>
#include <string>

#include "app/payment/cashier/LMPayRecords.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

class LMPayConfirmViewDelegate {
public:
    virtual ~LMPayConfirmViewDelegate() = default;
    virtual void confirmBtnClicked(ui::Button& sender) = 0;
};

class LMPayConfirmView : public ui::View {
public:
    static constexpr double kHeight = 100;
    static constexpr const char* kConfirmTitle = "确认支付";
    static constexpr const char* kInterfaceFileName = "LMPayConfirmView";

    static std::shared_ptr<LMPayConfirmView> create(const ui::Rect& frame);
    // The first object of the interface file (registered on first use).
    static std::shared_ptr<LMPayConfirmView> loadFromNib();
    std::string className() const override { return "LMPayConfirmView"; }

    std::shared_ptr<LMPayConfirmViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LMPayConfirmViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Fills the title and money labels; nothing changes for none.
    void setOrder(const std::optional<LMPayOrder>& order);
    const std::optional<LMPayOrder>& order() const { return order_; }
    // Fills the icon and the description label; nothing changes for none.
    void setPaySource(const std::shared_ptr<LMPaySourceModel>& source);
    const std::shared_ptr<LMPaySourceModel>& paySource() const { return paySource_; }

    // The button's action: the delegate's confirmBtnClicked.
    void confirmButtonClicked(ui::Button& sender);

    const std::shared_ptr<sdk::RemoteImageView>& iconImgView() const { return iconImgView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<ui::Button>& confirmBtn() const { return confirmBtn_; }

protected:
    explicit LMPayConfirmView(const ui::Rect& frame);
    void didCreate() override;

private:
    std::weak_ptr<LMPayConfirmViewDelegate> delegate_;
    std::optional<LMPayOrder> order_;
    std::shared_ptr<LMPaySourceModel> paySource_;
    std::shared_ptr<sdk::RemoteImageView> iconImgView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Button> confirmBtn_;
};
