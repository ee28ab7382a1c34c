#pragma once

// The holder of one category's tip-offs: the records shown so far, in the
// order the pages brought them, and the last page's end mark.

#include <memory>
#include <string>
#include <vector>

#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/network/BaseOfDravinModel.h"

class Disclose_ListMainModel : public ModelClass<Disclose_ListMainModel, BaseOfDravinModel> {
public:
    // The end mark the holder takes when a page repeats a record.
    static constexpr const char* kEnded = "1";

    std::string isend;
    std::vector<std::shared_ptr<Disclose_listCellModel>> listArray;

    static void describeFields(ModelFieldList<Disclose_ListMainModel>& f);

    // Whether the list has reached its end: `isend` read as a number is not
    // 0 (a missing mark is not an end).
    bool isEnded() const;

    // Takes one page's `data` ("isend" and "list"). The first page starts
    // the list anew. Records are appended in order; a record whose
    // `disclose_id` is already listed ends the list there: the rest of the
    // page is dropped and the holder is marked ended.
    void takePage(const base::Dictionary& data, bool firstPage);

private:
    bool holds(const std::string& discloseId) const;
};
