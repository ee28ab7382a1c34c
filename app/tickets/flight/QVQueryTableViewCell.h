#pragma once

// A remembered search in the history of the flight and train queries: one
// centred 15-point grey line on grey 235, no selection look.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVQueryTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVQueryTableViewCell";

    static std::shared_ptr<QVQueryTableViewCell> create();
    std::string className() const override { return "QVQueryTableViewCell"; }

    const std::shared_ptr<ui::Label>& contentL() const { return contentL_; }
    // Replaces the stored pointer only.
    void setContentL(std::shared_ptr<ui::Label> value) { contentL_ = std::move(value); }

protected:
    QVQueryTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> contentL_;
};
