#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Holders of the four parts of a refresh header (indicator, status,
// last-update text, arrow) that an owner lays out and drives itself.
class TableHeaderView : public ui::View {
public:
    static std::shared_ptr<TableHeaderView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TableHeaderView"; }

    std::shared_ptr<ui::ImageView> refreshIndicator;
    std::shared_ptr<ui::Label> refreshStatusLabel;
    std::shared_ptr<ui::Label> refreshLastUpdatedTimeLabel;
    std::shared_ptr<ui::ImageView> refreshArrowImageView;

protected:
    using ui::View::View;
};

// The same four parts for a footer.
class TableFoodView : public ui::View {
public:
    static std::shared_ptr<TableFoodView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TableFoodView"; }

    std::shared_ptr<ui::ImageView> refreshIndicatorF;
    std::shared_ptr<ui::Label> refreshStatusLabelF;
    std::shared_ptr<ui::Label> refreshLastUpdatedTimeLabelF;
    std::shared_ptr<ui::ImageView> refreshArrowImageViewF;

protected:
    using ui::View::View;
};
