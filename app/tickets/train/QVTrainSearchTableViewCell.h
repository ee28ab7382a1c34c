#pragma once

// A train of the results, 110 points high and for reading only: number,
// travel time, departure and arrival times and stations, and up to three
// seat classes with the tickets left.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/train/QVSearchTrainModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVTrainSearchTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVTrainSearchTableViewCell";
    static constexpr double kHeight = 110;

    static std::shared_ptr<QVTrainSearchTableViewCell> create();
    std::string className() const override { return "QVTrainSearchTableViewCell"; }

    // Every label is written, so a reused row keeps nothing of its last train.
    void setCellContent(const QVSearchTrainModel& train);

    const std::shared_ptr<ui::Label>& trainNumberL() const { return trainNumberL_; }
    const std::shared_ptr<ui::Label>& timeL() const { return timeL_; }
    const std::shared_ptr<ui::Label>& startTimeL() const { return startTimeL_; }
    const std::shared_ptr<ui::Label>& endTimeL() const { return endTimeL_; }
    const std::shared_ptr<ui::Label>& startStationL() const { return startStationL_; }
    const std::shared_ptr<ui::Label>& endStationL() const { return endStationL_; }
    const std::shared_ptr<ui::Label>& ticketRankL() const { return ticketRankL_; }
    const std::shared_ptr<ui::Label>& ticketRankOneL() const { return ticketRankOneL_; }
    const std::shared_ptr<ui::Label>& ticketRankTwoL() const { return ticketRankTwoL_; }
    // The label setters replace the stored pointer only.
    void setTrainNumberL(std::shared_ptr<ui::Label> value) { trainNumberL_ = std::move(value); }
    void setTimeL(std::shared_ptr<ui::Label> value) { timeL_ = std::move(value); }
    void setStartTimeL(std::shared_ptr<ui::Label> value) { startTimeL_ = std::move(value); }
    void setEndTimeL(std::shared_ptr<ui::Label> value) { endTimeL_ = std::move(value); }
    void setStartStationL(std::shared_ptr<ui::Label> value) { startStationL_ = std::move(value); }
    void setEndStationL(std::shared_ptr<ui::Label> value) { endStationL_ = std::move(value); }
    void setTicketRankL(std::shared_ptr<ui::Label> value) { ticketRankL_ = std::move(value); }
    void setTicketRankOneL(std::shared_ptr<ui::Label> value) { ticketRankOneL_ = std::move(value); }
    void setTicketRankTwoL(std::shared_ptr<ui::Label> value) { ticketRankTwoL_ = std::move(value); }

protected:
    QVTrainSearchTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> trainNumberL_, timeL_, startTimeL_, endTimeL_, startStationL_, endStationL_;
    std::shared_ptr<ui::Label> ticketRankL_, ticketRankOneL_, ticketRankTwoL_;
};
