#pragma once

// The two row cells of the home page's table: a news advert of "pos6", and
// the closing "更多" row. Both draw a one-point line across their top.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class HomeSixTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kPlaceholder = "HomePage_defaultImage_cell.png";

    // initWithStyle:reuseIdentifier: the line, the two labels and the
    // picture.
    static std::shared_ptr<HomeSixTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                               std::string reuseIdentifier);
    // init: the plain cell the home page makes, initWithStyle with the
    // default style and no reuse identifier.
    static std::shared_ptr<HomeSixTableViewCell> create();
    std::string className() const override { return "HomeSixTableViewCell"; }

    // Shows "title" (two lines at most), "ftitle" below it and the first
    // picture, each label as high as its whole text needs.
    void bulidContentView_Dictionary(const base::Dictionary& record);

    // The row height the record needs: title, 5 points, text, with 10
    // points above and below, at the screen's width.
    static double heightForRecord(const base::Dictionary& record);

    const std::shared_ptr<ui::Label>& adTitleLabel() const { return adTitleLabel_; }
    const std::shared_ptr<ui::Label>& adContentLabel() const { return adContentLabel_; }
    const std::shared_ptr<ui::ImageView>& adImageV() const { return adImageV_; }

protected:
    using ui::TableViewCell::TableViewCell;
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> adTitleLabel_;
    std::shared_ptr<ui::Label> adContentLabel_;
    std::shared_ptr<ui::ImageView> adImageV_;
};

class HomeLoadingMoreCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 40;

    // initWithStyle:reuseIdentifier: the background, the line and the label.
    static std::shared_ptr<HomeLoadingMoreCell> initWithStyle(ui::TableViewCellStyle style,
                                                              std::string reuseIdentifier);
    // init: the plain cell the home page makes, initWithStyle with the
    // default style and no reuse identifier.
    static std::shared_ptr<HomeLoadingMoreCell> create();
    std::string className() const override { return "HomeLoadingMoreCell"; }

    void bulidContentView_Dictionary(const std::string& text);
    const std::shared_ptr<ui::Label>& moreLabel() const { return moreLabel_; }

protected:
    using ui::TableViewCell::TableViewCell;
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> moreLabel_;
};
