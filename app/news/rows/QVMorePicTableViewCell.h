#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class News;

// The row of a news item with three pictures: its title over the pictures
// of "photo", "photo1" and "photo2" side by side, and a hairline at the
// bottom. The channel lists give it 100 points under kReuseIdentifier.
class QVMorePicTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "morePrice";
    static constexpr const char* kPlaceholder = "default_174_130";
    static constexpr double kHeight = 100;

    // initWithStyle:reuseIdentifier: — the parts come from KTGeneralControl.
    static std::shared_ptr<QVMorePicTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                 std::string reuseIdentifier);
    // initWithStyle with the plain style and kReuseIdentifier unless given.
    static std::shared_ptr<QVMorePicTableViewCell> create(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "QVMorePicTableViewCell"; }

    // The title and the three pictures of the item.
    void setCellContent(const News& news);

    const std::shared_ptr<ui::Label>& titleL() const { return titleL_; }
    const std::shared_ptr<ui::ImageView>& pic1() const { return pic1_; }
    const std::shared_ptr<ui::ImageView>& pic2() const { return pic2_; }
    const std::shared_ptr<ui::ImageView>& pic3() const { return pic3_; }

protected:
    using ui::TableViewCell::TableViewCell;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> makePicture(const std::string& name, double x, double y, double width);

    std::shared_ptr<ui::Label> titleL_;
    std::shared_ptr<ui::ImageView> pic1_;
    std::shared_ptr<ui::ImageView> pic2_;
    std::shared_ptr<ui::ImageView> pic3_;
};
