#pragma once

// The detail row of one violation on the results screen: seven lines of a
// grey title and its value (plate, time, place, content, points, fine,
// handling state), 200 points high; a content longer than its line wraps
// onto as many lines as it needs, the lines below move down and the row
// grows by as much (heightForRecord).

#include <array>
#include <memory>
#include <string>

#include "app/traffic/violation/QVIIIegalRecords.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Label;
}

class QVIIIegalTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVIIIegalTableViewCell";
    static constexpr double kHeight = 200;
    static constexpr int kLines = 7;

    static std::shared_ptr<QVIIIegalTableViewCell> create();
    std::string className() const override { return "QVIIIegalTableViewCell"; }

    // Fills the values from the record; the plate is the service's, the
    // same in every row.
    void setCellContent(const QVIIIegalModel& record, const std::string& carNumberStr);
    // The row's height for the record on the current screen.
    static double heightForRecord(const QVIIIegalModel& record);

    const std::shared_ptr<ui::Label>& carNumberL() const { return values_[0]; }
    const std::shared_ptr<ui::Label>& IIIegalTimeL() const { return values_[1]; }
    const std::shared_ptr<ui::Label>& IIIegalAddressL() const { return values_[2]; }
    const std::shared_ptr<ui::Label>& IIIegalContentL() const { return values_[3]; }
    const std::shared_ptr<ui::Label>& IIIegalScoreL() const { return values_[4]; }
    const std::shared_ptr<ui::Label>& IIIegalMoneyL() const { return values_[5]; }
    const std::shared_ptr<ui::Label>& isSolved() const { return values_[6]; }

protected:
    QVIIIegalTableViewCell();
    void didCreate() override;

private:
    // How much taller than one line the record's content is.
    static double contentExtra(const std::string& content);
    void placeLines(double contentExtra);

    std::array<std::shared_ptr<ui::Label>, kLines> titles_, values_;
};
