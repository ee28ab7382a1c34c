#pragma once

// The station rows of the subway line detail: the subway member of the
// stop-row family (dot at (25, 18), a 16-point name 20 points beside it).

#include <memory>

#include "app/transit/bus/QVStopChainCell.h"

class QVSubWayDetailTableViewCell : public QVStopChainCell {
public:
    static constexpr const char* kReuseIdentifier = "QVSubWayDetailTableViewCell";
    static std::shared_ptr<QVSubWayDetailTableViewCell> create();
    std::string className() const override { return "QVSubWayDetailTableViewCell"; }

    const std::shared_ptr<ui::Label>& subWayLabel() const { return nameLabel(); }
    const std::shared_ptr<ui::ImageView>& dotImageV() const { return dotView(); }

    // The bars of row `row`: every row the lower bar, the last one too, and
    // every row after the first the upper bar.
    void drawConnectorsForRow(std::size_t row);

protected:
    QVSubWayDetailTableViewCell();
};
