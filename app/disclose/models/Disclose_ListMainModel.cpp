/*
 * Gathers a category's pages into one list and decides when paging stops, either by the server's
 * mark or by a repeated record.
 */
#include "app/disclose/models/Disclose_ListMainModel.h"

#include <algorithm>

void Disclose_ListMainModel::describeFields(ModelFieldList<Disclose_ListMainModel>& f) {
    f.field("isend", &Disclose_ListMainModel::isend);
}

bool Disclose_ListMainModel::isEnded() const { return base::Value(isend).integerValue() != 0; }

void Disclose_ListMainModel::takePage(const base::Dictionary& data, bool firstPage) {
    const base::Value* end = data.find("isend");
    // Writing null for a missing mark keeps the previous page's mark from lasting.
    setValue(end ? *end : base::Value(), "isend");
    if (firstPage) listArray.clear();
    const base::Array* list = data.findArray("list");
    if (!list) return;
    for (const base::Value& element : *list) {
        auto record = Disclose_listCellModel::withReply(element);
        if (!record) continue;
        // Records just appended from this same page count too: ids 7, 8, 7 leave 7 and 8 and mark
        // the end.
        if (holds(record->disclose_id)) {
            isend = kEnded;
            return;
        }
        listArray.push_back(std::move(record));
    }
}

bool Disclose_ListMainModel::holds(const std::string& discloseId) const {
    return std::any_of(listArray.begin(), listArray.end(),
                       [&](const auto& record) { return record->disclose_id == discloseId; });
}
