#pragma once

// Editing one of the user's own unprocessed tip-offs: the shared form
// opened on the record's text, its category (found by "cateid") and its
// photos as kept thumbnails, which go back with the addresses they came
// with. New photos join after them, up to four in all. The update carries
// the text, the tip-off's id, the category, the photos in display order and
// the sign of the tip-off's id, and never the user or a video; success pops
// back to the detail under the alert "上传爆料成功！".
//
// While no category of the list matches the record and none was chosen,
// the record's own category is sent.

#include <memory>
#include <string>

#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/posting/DiscloseFormViewController.h"

class User_editorDiscloseViewController : public DiscloseFormViewController {
public:
    static constexpr const char* kUpdatePath = "/disclosure/main/update";
    static constexpr const char* kUpdateRequestType = "UpdateDisclose";
    static constexpr const char* kUpdateFailedToast = "爆料更新失败！";
    static constexpr double kFixedWidth = 320;
    static constexpr double kCategoryBarWidth = 296;

    static std::shared_ptr<User_editorDiscloseViewController> create();
    std::string className() const override { return "User_editorDiscloseViewController"; }
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<Disclose_listCellModel>& detailCellModel() const { return detailCellModel_; }
    void setDetailCellModel(std::shared_ptr<Disclose_listCellModel> record) { detailCellModel_ = std::move(record); }

    void sureSendDislcosePressed() override;
    // The text takes the keyboard once the screen is on screen.
    void viewDidAppear(bool animated) override;

protected:
    User_editorDiscloseViewController() = default;

    double categoryBarWidth() override { return kCategoryBarWidth; }
    ui::Rect tagPanelFrame() override;
    double progressWidth() override { return kFixedWidth; }
    std::optional<std::size_t> initialCategory() const override;
    void buidNavView() override;
    void buildExtras() override;
    void formRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void formRequestFailed(PublicHttpNetworkRequest& request) override;

private:
    std::shared_ptr<Disclose_listCellModel> detailCellModel_;
    bool keyboardRaised_ = false;
};
