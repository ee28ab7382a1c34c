#pragma once

// The rows of the air-ticket lookup: 35 points high, 13-point grey 51
// texts, closed by a thin grey line, no selection look. Style one shows two
// caption and value pairs side by side, style two one pair across the row.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVPlaneNumberStyleOneTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPlaneNumberStyleOneTableViewCell";

    static std::shared_ptr<QVPlaneNumberStyleOneTableViewCell> create();
    std::string className() const override { return "QVPlaneNumberStyleOneTableViewCell"; }

    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<ui::Label>& leftContentLabel() const { return leftContentLabel_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ui::Label>& rightContentLabel() const { return rightContentLabel_; }
    // The label setters replace the stored pointer only.
    void setLeftLabel(std::shared_ptr<ui::Label> value) { leftLabel_ = std::move(value); }
    void setLeftContentLabel(std::shared_ptr<ui::Label> value) { leftContentLabel_ = std::move(value); }
    void setRightLabel(std::shared_ptr<ui::Label> value) { rightLabel_ = std::move(value); }
    void setRightContentLabel(std::shared_ptr<ui::Label> value) { rightContentLabel_ = std::move(value); }

    // Room for a long ticket number: the left value 30 points further left
    // and 20 wider, the right caption 10 wider and its value 10 further
    // right.
    void widenForTicketNumber();

protected:
    QVPlaneNumberStyleOneTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> leftLabel_, leftContentLabel_, rightLabel_, rightContentLabel_;
};

class QVPlaneNumberStyleTwoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPlaneNumberStyleTwoTableViewCell";

    static std::shared_ptr<QVPlaneNumberStyleTwoTableViewCell> create();
    std::string className() const override { return "QVPlaneNumberStyleTwoTableViewCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    // The label setters replace the stored pointer only.
    void setTitleLabel(std::shared_ptr<ui::Label> value) { titleLabel_ = std::move(value); }
    void setContentLabel(std::shared_ptr<ui::Label> value) { contentLabel_ = std::move(value); }

protected:
    QVPlaneNumberStyleTwoTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_, contentLabel_;
};
