#pragma once

// What the two order summaries share: the row titles of their four
// sections (order, ticket, travellers, collector), the white section
// headers, the collection note under the ticket section and the grey gap
// under the others, and the order and ticket rows. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "platform/ui/table/TableView.h"

namespace ship {

inline constexpr double kSummaryHeaderHeight = 30;

// The titles of the four sections; the last two are never shown.
std::vector<std::vector<std::string>> summaryTitles();

// The table of a summary below the bar, its rows registered.
std::shared_ptr<ui::TableView> summaryTable(const ui::Rect& frame, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                            std::weak_ptr<ui::TableViewDelegate> delegate);

std::shared_ptr<ui::View> summaryHeader(double width, const std::string& title);
double summaryFooterHeight(long section);
std::shared_ptr<ui::View> summaryFooter(double width, long section);

// A row of the order (section 0) or ticket (section 1) section with its
// title; the content is set when given.
ui::TableViewCellPtr summaryTitleRow(ui::TableView& table, const ui::IndexPath& ip,
                                     const std::vector<std::vector<std::string>>& titles, const std::string* content);

// The collector row (a passenger chooser row without its selection
// mark), filled when a collector is given, else its own default content.
ui::TableViewCellPtr summaryCollectorRow(ui::TableView& table, const ui::IndexPath& ip,
                                         const std::shared_ptr<QVGetTicketPeopleModel>& collector);

}  // namespace ship
