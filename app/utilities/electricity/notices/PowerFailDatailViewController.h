#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// One outage notice in full, from the record the list hands over: three
// sections of a heading row and a value row (the district; the start and
// end; the affected places, whose row grows with the text). Makes no
// request. Presented in a navigation controller with a hidden bar; back
// dismisses it. Portrait only.
class PowerFailDatailViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "PowerFailDatailViewController";
    static constexpr const char* kReuseIdentifier = "PowerFailDatailCell";
    static constexpr double kHeadingHeight = 35;
    static constexpr double kDistrictHeight = 40;
    static constexpr double kTimesHeight = 55;
    // The places' text width, and what its row adds to the text's height.
    static constexpr double kPlacesWidth = 285;
    static constexpr double kPlacesPadding = 15;

    // initWithNibName:bundle: the screen built from the layout `nibName`;
    // its record starts as an empty dictionary.
    static std::shared_ptr<PowerFailDatailViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<PowerFailDatailViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }

    // The notice record: "PowerTitle", "StartTime", "EndTime", "PowerArea".
    const base::Dictionary& datas() const { return datas_; }
    void setDatas(base::Dictionary datas) { datas_ = std::move(datas); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    void backClick(ui::Button&);

    long numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 2; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return std::nullopt;
    }

    // The size of the places' text in bold 17, word-wrapped within 285
    // points; the places' label takes this size.
    static ui::Size placesTextSize(const std::string& text);
    static double placesTextHeight(const std::string& text);

    const std::shared_ptr<ui::TableView>& pfDatailTableview() const { return pfDatailTableview_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    const std::shared_ptr<ui::ImageView>& navImage() const { return navImage_; }

private:
    explicit PowerFailDatailViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    void didFinishLoadingFlickrDataWithResults();
    // The record's text at `key` for the start and end formats: a number
    // as its digits, anything else that is no text (or nothing) as the
    // empty text.
    std::string field(std::string_view key) const;
    // The record's text at `key` shown as it is: only a text counts.
    std::string shownField(std::string_view key) const;

    base::Dictionary datas_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::ImageView> navImage_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::TableView> pfDatailTableview_;
};
