#pragma once

// The stop rows of the bus line detail and of the sample station detail.

#include <memory>

#include "app/transit/bus/QVBusLineModel.h"
#include "app/transit/bus/QVStopChainCell.h"

class QVBusLineDetailTableViewCell : public QVStopChainCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBusLineDetailTableViewCell";
    static std::shared_ptr<QVBusLineDetailTableViewCell> create();
    std::string className() const override { return "QVBusLineDetailTableViewCell"; }

    const std::shared_ptr<ui::Label>& stationL() const { return nameLabel(); }
    const std::shared_ptr<ui::ImageView>& avatarImagV() const { return dotView(); }
    // The dot shows the stop's "orders", the label its name.
    void setContentCell(const QVBusLineDetailModel& stop);

    // The bars of row `row` of `count` stops: the first row only the lower
    // bar, later rows the upper bar and, except the last, the lower one.
    void drawConnectorsForRow(std::size_t row, std::size_t count);

protected:
    QVBusLineDetailTableViewCell();
};

// The sample station detail's rows keep their initial texts.
class QVStationDetailTableViewCell : public QVStopChainCell {
public:
    static constexpr const char* kReuseIdentifier = "QVStationDetailTableViewCell";
    static std::shared_ptr<QVStationDetailTableViewCell> create();
    std::string className() const override { return "QVStationDetailTableViewCell"; }
    const std::shared_ptr<ui::Label>& stationL() const { return nameLabel(); }
    const std::shared_ptr<ui::ImageView>& avatarImagV() const { return dotView(); }

protected:
    QVStationDetailTableViewCell();
};
