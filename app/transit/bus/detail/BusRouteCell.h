#pragma once

// The row of the bus service's line and stop lists (a stop's lines, the
// nearby and favourite lines and stops): a 292 × 70 card over
// "Bus_CellBackG.png" with seven views the filling screen shows as it needs.
// All start hidden but "还有" and the estimate. A reused row starts over.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

class BusRouteCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewNearRouteCell";
    static constexpr double kRowHeight = 70;
    static constexpr double kWidth = 292;
    static constexpr double kMinimumLabelWidth = 50;

    // initWithStyle:reuseIdentifier: the cell and its seven views.
    static std::shared_ptr<BusRouteCell> initWithStyle(ui::TableViewCellStyle style,
                                                       const std::string& reuseIdentifier);
    // The default style.
    static std::shared_ptr<BusRouteCell> create(const char* reuseIdentifier = kReuseIdentifier);
    // A reused row of the table, or a new one.
    static std::shared_ptr<BusRouteCell> dequeue(ui::TableView& table);
    std::string className() const override { return "BusRouteCell"; }

    // The width a label of `size` points needs for `text` on one line, at
    // least kMinimumLabelWidth.
    static double labelWidth(const std::string& text, double size);
    // Shows `label` at (x, y) sized to its text, `height` high.
    static void showSizedLabel(ui::Label& label, const std::string& text, double x, double y, double height);

    // How far the line's next bus is, from the "Distince" text: "-1" no bus
    // has set out ("暂无发车"), "0" arriving ("即将进站"), "" nothing known
    // (no estimate), any other value the stops to go ("还有" "N站").
    void showDistance(const std::string& distince);

    const std::shared_ptr<ui::Label>& routeL() const { return routeL_; }
    const std::shared_ptr<ui::Label>& directionL() const { return directionL_; }
    const std::shared_ptr<ui::Label>& detailOrFromL() const { return detailOrFromL_; }
    const std::shared_ptr<ui::ImageView>& fromTolog() const { return fromTolog_; }
    const std::shared_ptr<ui::Label>& toAddressL() const { return toAddressL_; }
    const std::shared_ptr<ui::Label>& LableL() const { return LableL_; }
    const std::shared_ptr<ui::Label>& numberStationL() const { return numberStationL_; }

    void prepareForReuse() override;

protected:
    BusRouteCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void didCreate() override;

private:
    void resetViews();

    std::shared_ptr<ui::Label> routeL_;
    std::shared_ptr<ui::Label> directionL_;
    std::shared_ptr<ui::Label> detailOrFromL_;
    std::shared_ptr<ui::ImageView> fromTolog_;
    std::shared_ptr<ui::Label> toAddressL_;
    std::shared_ptr<ui::Label> LableL_;
    std::shared_ptr<ui::Label> numberStationL_;
};

// The lists of cards: one section per card, 70-point rows, 5 points
// between cards. The screen gives the cards and what a tap does.
class BusCardList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kCardGap = 5;

    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return BusRouteCell::kRowHeight;
    }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return kCardGap; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, long) override;
};
