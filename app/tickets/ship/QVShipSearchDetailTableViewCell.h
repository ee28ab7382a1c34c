#pragma once

// A sailing of a day's list, 65 points high: the ship's name and the port
// of embarkation on the first line, the departure time and the port of
// destination on the second. A missing field shows as an empty text after
// its caption.

#include <memory>
#include <string>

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

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& startTimeL() const { return startTimeL_; }
    const std::shared_ptr<ui::Label>& startPortL() const { return startPortL_; }
    const std::shared_ptr<ui::Label>& distantPortL() const { return distantPortL_; }

protected:
    QVShipSearchDetailTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_, startTimeL_, startPortL_, distantPortL_;
};
