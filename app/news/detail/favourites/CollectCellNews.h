#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A row of the favourites timeline: the timeline's vertical line, the row's
// band (its colour set per row), the thumbnail and the title, 70 high.
class CollectCellNews : public ui::TableViewCell {
public:
    static constexpr double kHeight = 70;

    static std::shared_ptr<CollectCellNews> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "CollectCellNews"; }

    const std::shared_ptr<ui::View>& line_image() const { return lineImage_; }
    const std::shared_ptr<ui::View>& cell_bg() const { return cellBackground_; }
    const std::shared_ptr<ui::ImageView>& imageView_suolu() const { return thumbnail_; }
    const std::shared_ptr<ui::Label>& title_label() const { return titleLabel_; }

protected:
    CollectCellNews(ui::TableViewCellStyle style, std::string reuseIdentifier);

private:
    void build();

    std::shared_ptr<ui::View> lineImage_;
    std::shared_ptr<ui::View> cellBackground_;
    std::shared_ptr<ui::ImageView> thumbnail_;
    std::shared_ptr<ui::Label> titleLabel_;
};
