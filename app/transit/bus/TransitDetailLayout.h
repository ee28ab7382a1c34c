#pragma once

// What the transit detail screens share: the module's colours, the back
// button, the stop table under the bar, the white line header and the
// stop-list screen base.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"

namespace transit {

inline const ui::Color kModuleBlue = ui::Color::rgb255(88, 120, 201);
inline const ui::Color kScreenGrey = ui::Color::grey255(235);
inline constexpr double kSectionHeaderHeight = 10;

// Shows the bar's back button with the house picture; the tag says how it
// leaves (0 pops, 1 dismisses).
void showBackButton(ui::Button& button, long tag);
// A plain table from the bar's bottom edge, a screen wide, the screen's
// height less 64 high.
std::shared_ptr<ui::TableView> makeStopTable(double ios7Hight, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                             std::weak_ptr<ui::TableViewDelegate> delegate);
// The white 60-point header of a line: the direction sized to its text, the
// fare 20 points after it, the times below.
std::shared_ptr<ui::View> makeLineHeader(const std::string& direction, const std::string& fare,
                                         const std::string& times, double timesWidth);
// An empty section header in the given colour.
std::shared_ptr<ui::View> makeSectionGap(const ui::Color& color);

// The base of the stop-list details: one section under a 10-point grey
// gap, 60-point stop rows, and a tap that only deselects its row.
class StopListScreen : public BaseOfDravinViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate {
public:
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    StopListScreen() = default;
};

}  // namespace transit
