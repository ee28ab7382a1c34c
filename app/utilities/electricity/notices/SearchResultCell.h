#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Label;
}

// One outage notice in the list: the district (pfArea), the outage's time
// (pfTime) and the affected places (pfContent, as many lines as its text
// needs, placed by the list), beside a small marker.
class SearchResultCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SearchResultCell";
    // The interface file the list loads a new row from.
    static constexpr const char* kInterfaceFileName = "SearchResultCell";

    static std::shared_ptr<SearchResultCell> create();
    // Registers the interface file's builder (one new row) unless one is.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "SearchResultCell"; }

    const std::shared_ptr<ui::Label>& pfArea() const { return pfArea_; }
    const std::shared_ptr<ui::Label>& pfTime() const { return pfTime_; }
    const std::shared_ptr<ui::Label>& pfContent() const { return pfContent_; }

protected:
    SearchResultCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> pfArea_;
    std::shared_ptr<ui::Label> pfTime_;
    std::shared_ptr<ui::Label> pfContent_;
};
