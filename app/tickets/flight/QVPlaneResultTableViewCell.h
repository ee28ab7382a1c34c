/*
 * Keeps a row's labels as members so that a reused cell can be refilled without rebuilding its
 * views.
 */
#pragma once

// A flight of the day's list, 80 points high: departure and arrival times
// with their terminals, the fare in orange and the flight number.

#include <memory>
#include <string>

#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVPlaneResultTableViewCell : public ui::TableViewCell {
public:
    // Registration, the constructor and dequeuing all use this one identifier, so they cannot
    // drift apart.
    static constexpr const char* kReuseIdentifier = "QVPlaneResultTableViewCell";
    // Serves both as the row height the list reports and as the base for the bottom line's
    // position.
    static constexpr double kHeight = 80;

    static std::shared_ptr<QVPlaneResultTableViewCell> create();
    std::string className() const override { return "QVPlaneResultTableViewCell"; }

    // Writes through the label pointers without testing them, so it may be called only after
    // didCreate.
    void setCellContent(const QVPlaneInfoModel& flight);

    const std::shared_ptr<ui::Label>& startTimeL() const { return startTimeL_; }
    const std::shared_ptr<ui::Label>& endTimeL() const { return endTimeL_; }
    const std::shared_ptr<ui::Label>& priceL() const { return priceL_; }
    const std::shared_ptr<ui::Label>& startPlaneT() const { return startPlaneT_; }
    const std::shared_ptr<ui::Label>& endPlaneT() const { return endPlaneT_; }
    const std::shared_ptr<ui::Label>& planeCT() const { return planeCT_; }
    const std::shared_ptr<ui::Label>& flightNumT() const { return flightNumT_; }

protected:
    QVPlaneResultTableViewCell();
    void didCreate() override;

private:
    // Null until didCreate assigns them; the content view holds the labels as well.
    std::shared_ptr<ui::Label> startTimeL_, endTimeL_, priceL_, startPlaneT_, endPlaneT_, planeCT_, flightNumT_;
};
