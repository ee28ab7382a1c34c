#pragma once

// A transfer plan's steps between its start and end rows. Each step is
// classed by its instruction (walk, subway, an ordinary bus, the special
// buses, anything else) for its icon; an ordinary bus step shows its line's
// name in red, highlights grey when touched and, tapped, hands the line's
// name to the delegate. Other rows open nothing.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The classes of a step, tested in this order: walk, other (no "乘坐"),
// subway, a special bus, an ordinary bus.
enum class TransferStepKind { Walk = 1, Subway = 2, Bus = 3, Other = 4, SpecialBus = 5 };

// The class of a step by its instruction.
TransferStepKind chang(const std::string& instruction);
// The icon of a class.
const char* transferStepIcon(TransferStepKind kind);
// The line an ordinary bus step lets the user open; nothing for every other
// step.
std::optional<std::string> isCanRouteSteps(const std::string& instruction);

class TransStepsTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TransStepsTableViewCell";
    static constexpr double kRowHeight = 50;

    static std::shared_ptr<TransStepsTableViewCell> create();
    std::string className() const override { return "TransStepsTableViewCell"; }

    // Shows a step: its icon, its text (the line's name in red for an
    // ordinary bus) and the grey highlight of an ordinary bus only.
    void showStep(const std::string& instruction);

    const std::shared_ptr<ui::ImageView>& iconMarkImage() const { return iconMarkImage_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

protected:
    TransStepsTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> iconMarkImage_;
    std::shared_ptr<ui::Label> contentLabel_;
};

class TransferDetailListViewDelegate {
public:
    virtual ~TransferDetailListViewDelegate() = default;
    virtual void pushRouteViewController(const std::string& lineName) = 0;
};

class TransferDetailListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<TransferDetailListView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "TransferDetailListView"; }

    // Replaces the steps and reloads.
    void reloadDetailListTableView(base::Array steps);

    std::shared_ptr<TransferDetailListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TransferDetailListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& transferTable() const { return transferTable_; }
    const base::Array& stepsArray() const { return stepsArray_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return TransStepsTableViewCell::kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit TransferDetailListView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::TableView> transferTable_;
    base::Array stepsArray_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> footerView_;
    std::weak_ptr<TransferDetailListViewDelegate> delegate_;
};
