#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewController.h"

// Told which row of a chooser list was tapped.
class CellSelectIndexDelegate {
public:
    virtual ~CellSelectIndexDelegate() = default;
    virtual void cellSelectedIndex(long index) = 0;
};

// The chooser list shown in a popover by the outage notices (areas) and
// the payment-outlet screens (ranges): one centred 15-point row per
// element, 44 high. With the tag "1" a row shows its element as text,
// otherwise the element's "areaName". A tap tells the delegate the row's
// index. Reports its analytics page while shown. Portrait only.
class showAreaTablevieController : public ui::TableViewController {
public:
    static constexpr const char* kClassName = "showAreaTablevieController";
    static constexpr const char* kTextRowsTag = "1";
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<showAreaTablevieController> create(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    std::string className() const override { return kClassName; }

    std::shared_ptr<CellSelectIndexDelegate> cellDelegate() const { return cellDelegate_.lock(); }
    void setCellDelegate(std::weak_ptr<CellSelectIndexDelegate> delegate) { cellDelegate_ = std::move(delegate); }
    const std::vector<base::Value>& popUpBoxDatasource() const { return popUpBoxDatasource_; }
    // Reloads the list when its view is loaded.
    void setPopUpBoxDatasource(std::vector<base::Value> rows);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // The text a row shows.
    std::string rowText(long row) const;

    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

private:
    explicit showAreaTablevieController(ui::TableViewStyle style) : ui::TableViewController(style) {}

    std::weak_ptr<CellSelectIndexDelegate> cellDelegate_;
    std::vector<base::Value> popUpBoxDatasource_;
    std::string tag_;
};
