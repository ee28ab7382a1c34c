#pragma once

// One tip-off as a card in a category's list: title and text over up to
// three photos, a bottom strip with the poster, the time and the comment
// count, and, for a record with a video, the video area with its play mark
// below the card. The cell observes its record's comment count, so a change
// made elsewhere shows without a reload.

#include <memory>
#include <optional>
#include <string>

#include "app/disclose/models/Disclose_listCellModel.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class Disclose_listCustom_Cell : public ui::TableViewCell, public Disclose_listCellModelObserver {
public:
    static constexpr const char* kReuseIdentifier = "Disclose_listCustom_Cell";
    static constexpr const char* kPhotoPlaceholder = "default_174_130.png";
    // The extra height of a record with a video.
    static constexpr double kVideoHeight = 140;

    static std::shared_ptr<Disclose_listCustom_Cell> create();
    ~Disclose_listCustom_Cell() override;
    std::string className() const override { return "Disclose_listCustom_Cell"; }

    // The row height the record needs: by its `imgnum` 127.5 (none), 297.5
    // (one), 212.5 (two), 192.5 (three or four), plus 140 with a video; 0
    // for any other count, video or not.
    static double heightForRecord(const Disclose_listCellModel& record);
    // The height of a card with `photos` (0…4) photos, plus 140 with a video.
    static double heightForPhotoCount(int photos, bool video);

    // setInforWithDic: shows the record and follows its comment count (and
    // no longer the previous record's).
    void setInforWithDic(const std::shared_ptr<Disclose_listCellModel>& record);

    void commentnumDidChange(Disclose_listCellModel& record, const std::string& commentnum) override;

    const std::shared_ptr<Disclose_listCellModel>& mycellModel() const { return mycellModel_; }
    const std::shared_ptr<ui::ImageView>& cellCenterImage() const { return cellCenterImage_; }
    const std::shared_ptr<ui::ImageView>& cellBottomImage() const { return cellBottomImage_; }
    const std::shared_ptr<ui::ImageView>& logoImgView() const { return logoImgView_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Label>& cellTitleLabel() const { return cellTitleLabel_; }
    const std::shared_ptr<ui::Label>& cellContentLabel() const { return cellContentLabel_; }
    const std::shared_ptr<ui::Label>& cellNameLabel() const { return cellNameLabel_; }
    const std::shared_ptr<ui::Label>& cellTimeLabel() const { return cellTimeLabel_; }
    const std::shared_ptr<ui::Label>& cellNumLabel() const { return cellNumLabel_; }
    // Photo view 0, 1 or 2.
    const std::shared_ptr<ui::ImageView>& cellDisImage(int index) const { return cellDisImages_[index]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage0() const { return cellDisImages_[0]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage1() const { return cellDisImages_[1]; }
    const std::shared_ptr<ui::ImageView>& cellDisImage2() const { return cellDisImages_[2]; }

protected:
    Disclose_listCustom_Cell();
    void didCreate() override;

private:
    void followRecord(const std::shared_ptr<Disclose_listCellModel>& record);
    void layOutPhotos(int count);
    void showPhotos(const Disclose_listCellModel& record, int count);
    void layOutVideo(const Disclose_listCellModel& record, std::optional<int> count);

    std::shared_ptr<Disclose_listCellModel> mycellModel_;
    std::shared_ptr<ui::ImageView> cellCenterImage_;
    std::shared_ptr<ui::ImageView> cellBottomImage_;
    std::shared_ptr<ui::ImageView> logoImgView_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Label> cellTitleLabel_;
    std::shared_ptr<ui::Label> cellContentLabel_;
    std::shared_ptr<ui::Label> cellNameLabel_;
    std::shared_ptr<ui::Label> cellTimeLabel_;
    std::shared_ptr<ui::Label> cellNumLabel_;
    std::shared_ptr<ui::ImageView> cellDisImages_[3];
};
