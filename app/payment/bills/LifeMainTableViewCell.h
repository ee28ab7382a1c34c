#pragma once

// One earlier payment account of the bill payment home, 60 points high: the
// module's small icon, the company as the title and "tag-unum" under it,
// over a one-point line.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class LifeMainTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "LifeMainTableViewCell";
    static constexpr double kRowHeight = 60;
    static constexpr const char* kPlaceholderIcon = "default_640_328.png";
    static constexpr const char* kLineImage = "HomePage_Line_Image.png";

    static std::shared_ptr<LifeMainTableViewCell> create();
    std::string className() const override { return "LifeMainTableViewCell"; }

    // The title is the record's "company", the content "tag-unum", the icon
    // its "module_data" → "small_ico" (the placeholder until it arrives).
    void bulidContentView_Dictionary(const base::Dictionary& record);
    // The two texts of a record, as the row shows them.
    static std::string titleOf(const base::Dictionary& record);
    static std::string contentOf(const base::Dictionary& record);

    const std::shared_ptr<ui::ImageView>& markImage() const { return markImage_; }
    const std::shared_ptr<ui::Label>& cellTitleLabel() const { return cellTitleLabel_; }
    const std::shared_ptr<ui::Label>& cellContentLabel() const { return cellContentLabel_; }

protected:
    LifeMainTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> markImage_;
    std::shared_ptr<ui::Label> cellTitleLabel_;
    std::shared_ptr<ui::Label> cellContentLabel_;
};
