#pragma once

// A row of an order summary's order and ticket sections: the title in
// grey at the left and the content in darker grey filling the rest; the
// content reads "dddddd" until a summary sets it.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVCarOderPayTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVCarOderPayTableViewCell";
    static constexpr const char* kPlaceholder = "dddddd";
    static constexpr double kHeight = 40;

    // initWithStyle:reuseIdentifier: the row with its two labels.
    static std::shared_ptr<QVCarOderPayTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                    const std::string& reuseIdentifier);
    // initWithStyle, the plain style under kReuseIdentifier.
    static std::shared_ptr<QVCarOderPayTableViewCell> create();
    std::string className() const override { return "QVCarOderPayTableViewCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    QVCarOderPayTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_, contentLabel_;
};
