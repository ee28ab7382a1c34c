#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

// A row of the live channel lists, 70 points high: the channel picture,
// "正在直播：<programme>", "播放时间：<start> - <end>", the live mark and a
// grey separator along the bottom.
class Live_ListCustomCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Live_ListCustomCell";
    static constexpr const char* kPlaceholderImage = "Program_Image_BackImage.png";
    static constexpr const char* kLiveMarkImage = "Live_VideoMark_Image.png";

    // The row with its picture, labels, mark and separator.
    static std::shared_ptr<Live_ListCustomCell> initWithStyle(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier);
    // Plain init: the default style with no reuse identifier, so the lists
    // never hand a made row to another one.
    static std::shared_ptr<Live_ListCustomCell> create();
    std::string className() const override { return "Live_ListCustomCell"; }

    // Fills the row from a channel of the reply; both lists look the same,
    // so the radio flag changes nothing.
    void bulidCellContentWsModel(const base::Dictionary& row, bool audio);

    const std::shared_ptr<ui::ImageView>& liveImageView() const { return liveImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& liveMarkImage() const { return liveMarkImage_; }

protected:
    Live_ListCustomCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> liveImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> liveMarkImage_;
};
