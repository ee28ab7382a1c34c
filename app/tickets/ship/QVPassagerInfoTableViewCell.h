#pragma once

// A passenger of an order summary, 60 points high: the name and the
// identity-card number under their captions. Its users set the texts of
// nameL and IDL themselves.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVPassagerInfoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPassagerInfoTableViewCell";
    static constexpr double kHeight = 60;

    static std::shared_ptr<QVPassagerInfoTableViewCell> create();
    std::string className() const override { return "QVPassagerInfoTableViewCell"; }

    const std::shared_ptr<ui::Label>& nameL() const { return nameL_; }
    const std::shared_ptr<ui::Label>& IDL() const { return IDL_; }

protected:
    QVPassagerInfoTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> nameL_, IDL_;
};
