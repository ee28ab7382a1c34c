#pragma once

// A row of the food guide: the article's picture on the left, its title
// (two lines at most) to the right, the date right-aligned below, and a
// hairline at the bottom. 80 points high.

#include <memory>

#include "platform/ui/table/TableViewCell.h"

class News;

class QVPZCateCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "BVSelectInfoCell2";
    static constexpr double kHeight = 80;

    static std::shared_ptr<QVPZCateCell> create();
    std::string className() const override { return "QVPZCateCell"; }

    void setCellContent(const News& article);

    const std::shared_ptr<ui::ImageView>& imageV() const { return imageV_; }
    const std::shared_ptr<ui::Label>& titleL() const { return titleL_; }
    const std::shared_ptr<ui::Label>& dateL() const { return dateL_; }

protected:
    QVPZCateCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imageV_;
    std::shared_ptr<ui::Label> titleL_;
    std::shared_ptr<ui::Label> dateL_;
};
