#pragma once

// A passenger of an order summary, 60 points high: the name and the
// identity-card number beside their captions. The row has no content
// operation of its own: the screens that show it set the texts of nameL
// and IDL.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVPassagerInfoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPassagerInfoTableViewCell";
    static constexpr double kHeight = 60;

    static std::shared_ptr<QVPassagerInfoTableViewCell> create();
    std::string className() const override { return "QVPassagerInfoTableViewCell"; }

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& nameL() const { return nameL_; }
    void setNameL(std::shared_ptr<ui::Label> value) { nameL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& IDL() const { return IDL_; }
    void setIDL(std::shared_ptr<ui::Label> value) { IDL_ = std::move(value); }

protected:
    QVPassagerInfoTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> nameL_, IDL_;
};
