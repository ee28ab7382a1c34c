#pragma once

// One row of the cashier's list: the source's icon, name and description,
// and its tick. The cashier loads it from its interface file
// "LMPaySourceTableViewCell" (the first object).

#include <memory>
#include <string>

#include "app/payment/cashier/LMPayRecords.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

class LMPaySourceTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "paySourceCell";
    static constexpr double kHeight = 72;

    static constexpr const char* kInterfaceFileName = "LMPaySourceTableViewCell";

    static std::shared_ptr<LMPaySourceTableViewCell> create();
    // The first object of the interface file (registered on first use).
    static std::shared_ptr<LMPaySourceTableViewCell> loadFromNib();
    std::string className() const override { return "LMPaySourceTableViewCell"; }

    // Shows the source: icon, name, description.
    void setPaySource(const std::shared_ptr<LMPaySourceModel>& source);
    const std::shared_ptr<LMPaySourceModel>& paySource() const { return paySource_; }
    // The tick: "lmpay_checked" when selected, else "lmpay_unchecked".
    void setSelectedState(bool selected);
    bool selectedState() const { return selectedState_; }

    const std::shared_ptr<sdk::RemoteImageView>& iconImgView() const { return iconImgView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::ImageView>& stateImgView() const { return stateImgView_; }
    const std::shared_ptr<ui::ImageView>& separatelineImgView() const { return separatelineImgView_; }

protected:
    LMPaySourceTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<LMPaySourceModel> paySource_;
    bool selectedState_ = false;
    std::shared_ptr<sdk::RemoteImageView> iconImgView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::ImageView> stateImgView_;
    std::shared_ptr<ui::ImageView> separatelineImgView_;
};
