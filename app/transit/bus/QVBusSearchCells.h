#pragma once

// The rows of the bus search panes: a usage tip, a found line with its fare
// (line pane), a found line by number only (station pane), and the two-label
// row of the transfer-stop pane. All built in code, none highlights.

#include <memory>
#include <string>

#include "app/transit/bus/QVBusLineModel.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Label;
}

class QVBusLineTipTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBusLineTipTableViewCell";
    static std::shared_ptr<QVBusLineTipTableViewCell> create();
    std::string className() const override { return "QVBusLineTipTableViewCell"; }

    // The label takes the tip's measured height at its width, then its text.
    void setCellContent(const std::string& tip);
    const std::shared_ptr<ui::Label>& tipContentLabel() const { return tipContentLabel_; }

    // The tip row's height: 30 for a tip under 30 points high, else 50.
    static double heightForTip(const std::string& tip);

protected:
    QVBusLineTipTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> tipContentLabel_;
};

class QVBusLineTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBusLineTableViewCell";
    static constexpr double kRowHeight = 60;
    static std::shared_ptr<QVBusLineTableViewCell> create();
    std::string className() const override { return "QVBusLineTableViewCell"; }

    // Number, "票价:<price>元" and the direction.
    void setCellContent(const QVBusLineModel& line);
    const std::shared_ptr<ui::Label>& routeLabel() const { return routeLabel_; }
    const std::shared_ptr<ui::Label>& busNoLabel() const { return busNoLabel_; }
    const std::shared_ptr<ui::Label>& ticketPriceLabel() const { return ticketPriceLabel_; }

protected:
    QVBusLineTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> routeLabel_;
    std::shared_ptr<ui::Label> busNoLabel_;
    std::shared_ptr<ui::Label> ticketPriceLabel_;
};

class QVBusStationTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBusStationTableViewCell";
    static constexpr double kRowHeight = 44;
    static std::shared_ptr<QVBusStationTableViewCell> create();
    std::string className() const override { return "QVBusStationTableViewCell"; }

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    QVBusStationTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> contentLabel_;
};

// Two empty labels: the transfer-stop pane has no source of results.
class QVStopTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVStopTableViewCell";
    static constexpr double kRowHeight = 60;
    static std::shared_ptr<QVStopTableViewCell> create();
    std::string className() const override { return "QVStopTableViewCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    QVStopTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
