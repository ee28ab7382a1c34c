#pragma once

// A caption and value row of the weather screens: `titleLabel` 15 points
// from the left and 80 wide, `contentLabel` right after it up to 20 points
// before the right edge, both 20 points high 10 below the cell's top,
// 15-point grey 51, showing "经济舱Q" until the user sets them. The screen
// that uses it adds its own lines and selection look. Main thread.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVWeatherTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVWeatherTableViewCell";
    static constexpr double kCaptionLeft = 15;
    static constexpr double kCaptionWidth = 80;
    static constexpr double kRightMargin = 20;
    static constexpr double kLabelTop = 10;
    static constexpr double kLabelHeight = 20;
    static constexpr const char* kPlaceholder = "经济舱Q";

    static constexpr double kDefaultHeight = 44;

    // initWithStyle:reuseIdentifier: the row and its two labels, the
    // default height.
    static std::shared_ptr<QVWeatherTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier);
    // initWithStyle:reuseIdentifier: with the default style and
    // kReuseIdentifier, then `height` points high.
    static std::shared_ptr<QVWeatherTableViewCell> create(double height = kDefaultHeight);
    std::string className() const override { return "QVWeatherTableViewCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    QVWeatherTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, double height);
    void didCreate() override;

private:
    double height_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
