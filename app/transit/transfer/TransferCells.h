#pragma once

// The two rows of the transfer pane's list, 70 points high on the card
// pictures: a found plan ("方案<n>:" and its line names, one to three lines
// by the names' measured height) and a saved plan (start → end over the
// line names, one or two lines).

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class BusTransferCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 70;
    static std::shared_ptr<BusTransferCell> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier);
    // The default style.
    static std::shared_ptr<BusTransferCell> create(std::string reuseIdentifier);
    std::string className() const override { return "BusTransferCell"; }

    // A plan dictionary and its row number counted from 1.
    void bulidContentModel(const base::Dictionary& plan, unsigned long number);

    const std::shared_ptr<ui::Label>& schemeLable() const { return schemeLable_; }
    const std::shared_ptr<ui::Label>& contentLable() const { return contentLable_; }

protected:
    BusTransferCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> schemeLable_;
    std::shared_ptr<ui::Label> contentLable_;
};

class BusTransferColectCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 70;
    static std::shared_ptr<BusTransferColectCell> initWithStyle(ui::TableViewCellStyle style,
                                                                std::string reuseIdentifier);
    // The default style.
    static std::shared_ptr<BusTransferColectCell> create(std::string reuseIdentifier);
    std::string className() const override { return "BusTransferColectCell"; }

    // A saved plan entry {"transferDic", "startAddress", "endAddress"}.
    void bulidContentModel(const base::Dictionary& entry);

    const std::shared_ptr<ui::Label>& fromLable() const { return fromLable_; }
    const std::shared_ptr<ui::Label>& toLable() const { return toLable_; }
    const std::shared_ptr<ui::Label>& contentLable() const { return contentLable_; }
    const std::shared_ptr<ui::ImageView>& logIm() const { return logIm_; }

protected:
    BusTransferColectCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> fromLable_;
    std::shared_ptr<ui::Label> toLable_;
    std::shared_ptr<ui::Label> contentLable_;
    std::shared_ptr<ui::ImageView> logIm_;
};
