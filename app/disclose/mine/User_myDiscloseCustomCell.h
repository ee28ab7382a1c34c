#pragma once

// One of the user's own tip-offs as a row of "我的爆料": its text, its
// handling state ("未处理" with the edit mark, "已处理" in orange), its time,
// up to three photos laid out by the photo count, and a video frame for a
// record with a video. Row heights are those of the community's cards.

#include <memory>
#include <string>

#include "app/disclose/models/Disclose_listCellModel.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class User_myDiscloseCustomCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "User_myDiscloseCustomCell";
    static constexpr const char* kPhotoPlaceholder = "default_174_130.png";
    static constexpr const char* kUnhandled = "未处理";
    static constexpr const char* kHandled = "已处理";
    static constexpr const char* kUnhandledImage = "Disclose_ EditorState_Image.png";
    static constexpr const char* kHandledImage = "Disclose_OKState_Image.png";

    static std::shared_ptr<User_myDiscloseCustomCell> create();
    std::string className() const override { return "User_myDiscloseCustomCell"; }

    // The row height the record needs: the community card's for its photo
    // count kept within 0…4.
    static double heightForRecord(const Disclose_listCellModel& record);

    // setInforWithDic:
    void setInforWithDic(const std::shared_ptr<Disclose_listCellModel>& record);

    const std::shared_ptr<Disclose_listCellModel>& record() const { return record_; }
    const std::shared_ptr<ui::Label>& discloseTitleLabel() const { return discloseTitleLabel_; }
    const std::shared_ptr<ui::Label>& discloseTimeLabel() const { return discloseTimeLabel_; }
    const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<ui::ImageView>& stateImage() const { return stateImage_; }
    const std::shared_ptr<ui::ImageView>& videoFrame() const { return videoFrame_; }
    // Photo view 0, 1 or 2.
    const std::shared_ptr<ui::ImageView>& cellDisImage(int index) const { return cellDisImages_[index]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage0() const { return cellDisImages_[0]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage1() const { return cellDisImages_[1]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage2() const { return cellDisImages_[2]; }

protected:
    User_myDiscloseCustomCell();
    void didCreate() override;

private:
    void showState(std::int64_t status);
    void layOutPhotos(int count);
    void showPhotos(const Disclose_listCellModel& record, int count);

    std::shared_ptr<Disclose_listCellModel> record_;
    std::shared_ptr<ui::Label> discloseTitleLabel_;
    std::shared_ptr<ui::Label> discloseTimeLabel_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::ImageView> stateImage_;
    std::shared_ptr<ui::ImageView> videoFrame_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::ImageView> cellDisImages_[3];
};
