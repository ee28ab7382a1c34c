#pragma once

// What the electricity and the water news tabs' tests both do with a list:
// name the pages asked for, and pull the list up past its end.

#include <algorithm>
#include <string>
#include <vector>

#include "app/utilities/electricity/news/QVDianLiListView.h"
#include "platform/base/Value.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/table/TableView.h"

namespace news_list_test {

// Each list request's query as "channelid/page".
inline std::vector<std::string> channelPages(const std::vector<base::Dictionary>& queries) {
    std::vector<std::string> seen;
    for (const auto& query : queries) {
        seen.push_back(query.get("channelid").description() + "/" + query.get("page").description());
    }
    return seen;
}

// Pulls the list up 60 points past its end and lets go.
inline void pullUp(QVDianLiListView& list) {
    auto table = list.tableView();
    const double end = std::max(table->contentSize().height - table->frame().size.height, 0.0);
    ui::ScrollDriver::drag(table, {0, end + 60});
}

}  // namespace news_list_test
