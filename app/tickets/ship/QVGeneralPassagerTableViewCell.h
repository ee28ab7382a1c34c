#pragma once

// A person row, 120 points high: name, identity-card number and mobile
// under their captions, and at the right a circle that shows whether the
// row's record is marked. A touch on the circle's area (60 by 85 points at
// the right edge) turns the record's mark over and hands the new flag to
// `returnFlag`. The order screens show the row with the circle hidden.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

class QVGeneralPassagerTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVGeneralPassagerTableViewCell";
    static constexpr double kHeight = 120;
    static constexpr const char* kUnmarkedImage = "circleNoSelect";
    static constexpr const char* kMarkedImage = "cirleSelected";

    static std::shared_ptr<QVGeneralPassagerTableViewCell> create();
    std::string className() const override { return "QVGeneralPassagerTableViewCell"; }

    // A frequent passenger, and a ticket collector.
    void setCellContent(const std::shared_ptr<QVPassagerInfoModel>& passenger);
    void setCellTicketContent(const std::shared_ptr<QVGetTicketPeopleModel>& collector);
    // Turns the mark of the row's record over and runs returnFlag with it.
    void selectBtn();

    // The record the row shows; set by setCellContent / setCellTicketContent.
    const std::shared_ptr<QVPassagerInfoModel>& peopleTicketModel() const { return peopleTicketModel_; }
    const std::shared_ptr<QVGetTicketPeopleModel>& getTicketModel() const { return getTicketModel_; }
    using FlagReturn = std::function<void(const std::string& flag)>;
    const FlagReturn& returnFlag() const { return returnFlag_; }
    void setReturnFlag(FlagReturn value) { returnFlag_ = std::move(value); }

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& nameL() const { return nameL_; }
    void setNameL(std::shared_ptr<ui::Label> value) { nameL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& IDL() const { return IDL_; }
    void setIDL(std::shared_ptr<ui::Label> value) { IDL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& phoneL() const { return phoneL_; }
    void setPhoneL(std::shared_ptr<ui::Label> value) { phoneL_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& circleImageV() const { return circleImageV_; }
    void setCircleImageV(std::shared_ptr<ui::ImageView> value) { circleImageV_ = std::move(value); }
    const std::shared_ptr<ui::Button>& selectButton() const { return selectButton_; }

protected:
    QVGeneralPassagerTableViewCell();
    void didCreate() override;

private:
    void showMark(const std::string& flag);

    std::shared_ptr<QVPassagerInfoModel> peopleTicketModel_;
    std::shared_ptr<QVGetTicketPeopleModel> getTicketModel_;
    FlagReturn returnFlag_;
    std::shared_ptr<ui::Label> nameL_, IDL_, phoneL_;
    std::shared_ptr<ui::ImageView> circleImageV_;
    std::shared_ptr<ui::Button> selectButton_;
};
