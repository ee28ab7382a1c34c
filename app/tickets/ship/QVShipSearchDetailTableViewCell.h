#pragma once

// A sailing of a day's list, 65 points high: the ship's name and the port
// of embarkation on the first line, the departure time and the port of
// destination on the second. A missing field shows as an empty text after
// its caption.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVShipInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVShipSearchDetailTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVShipSearchDetailTableViewCell";
    static constexpr double kHeight = 65;

    static std::shared_ptr<QVShipSearchDetailTableViewCell> create();
    std::string className() const override { return "QVShipSearchDetailTableViewCell"; }

    void setCellContent(const QVShipInfoModel& sailing);

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<ui::Label> value) { titleLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& startTimeL() const { return startTimeL_; }
    void setStartTimeL(std::shared_ptr<ui::Label> value) { startTimeL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& startPortL() const { return startPortL_; }
    void setStartPortL(std::shared_ptr<ui::Label> value) { startPortL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& distantPortL() const { return distantPortL_; }
    void setDistantPortL(std::shared_ptr<ui::Label> value) { distantPortL_ = std::move(value); }

protected:
    QVShipSearchDetailTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_, startTimeL_, startPortL_, distantPortL_;
};
