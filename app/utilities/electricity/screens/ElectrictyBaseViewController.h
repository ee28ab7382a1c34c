#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/utilities/electricity/picker/RaskTimePickView.h"
#include "app/utilities/electricity/requests/HttpModelObject.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableView.h"

class ElectrictyBaseViewCell;

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace ui

// Pops `screen` when it is in a navigation stack, else dismisses it; animated.
void closeElectricityScreen(ui::ViewController& screen);

// A new row of class Cell: the first object of the interface file named
// after the class (its builder registered on first use); nothing when the
// file yields none.
template <class Cell>
std::shared_ptr<Cell> loadRowFromInterfaceFile() {
    if (!ui::NibRegistry::contains(Cell::kReuseIdentifier)) {
        ui::NibRegistry::add(Cell::kReuseIdentifier,
                             [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{Cell::create()}; });
    }
    const auto objects = ui::NibRegistry::loadNibNamed(Cell::kReuseIdentifier);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(objects.front());
}

// The older electricity screens' title bar, added to `root`: the bar picture
// over the top 64 points, the title in Arial 20, RGB(77,188,230), at
// `titleFrame`, and a 50 × 44 back button below the status bar.
struct ElectricityTitleBar {
    std::shared_ptr<ui::ImageView> background;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> back;
};
ElectricityTitleBar addElectricityTitleBar(ui::View& root, const ui::Rect& titleFrame);

// A section header of the electricity tables: the title on a light grey
// strip, kHeaderHeight high.
inline constexpr double kElectricityHeaderHeight = 30;
std::shared_ptr<ui::View> electricityHeaderView(const std::string& title);

// The base of the electricity query screens (arrears, payments, reports,
// bills): the request object, the parameters of the next query, the rows of
// the last successful one and the table that shows them. A search runs the
// query with a spinner; a failure hides the table and shows the server's
// refusal text (in the error label, or as a toast without one), or, for a
// transport failure, the toast "网络错误，请检查你的网络". Screens with a period
// host the period picker above the table and move the table out of the way
// of its range slider.
//
// Subclasses set httpModelObject when their view loads, fill params and
// call searchBtnSelect(), and give the table's sections, rows and taps. Only
// the last query's outcome reaches the screen, and a reply after the screen
// has gone is dropped. Portrait only; main thread only.
class ElectrictyBaseViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public RaskTimePickViewDelegate {
public:
    static constexpr const char* kPageName = "ElectrictyBaseViewController";
    static constexpr const char* kServerErrorText = "服务器出错,可能该查询暂不可用";
    static constexpr const char* kNetworkErrorText = "网络错误，请检查你的网络";
    // How far the table moves for the picker's range slider, and how long.
    static constexpr double kSlideShift = 55;
    static constexpr double kSlideDuration = 0.5;
    // The table's extra height on a 568-point-high screen.
    static constexpr double kTallScreenExtra = 30;
    static constexpr double kTallScreenHeight = 568;
    // The title bar with the status-bar allowance.
    static constexpr double kTitleBarHeight = 64;

    std::string className() const override { return kPageName; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The layout's views (the picker's place, the search button, the table,
    // the spinner, the error label and the title bar) are let go; the rows
    // stay for the table the next load builds.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Runs the query of params with httpModelObject.
    void searchBtnSelect(ui::Button* sender = nullptr) override;
    // Reloads the table; subclasses extend it.
    virtual void reloadTableView();
    // The picker's range slider opened (true) or closed (false).
    void showSlideView(bool shown) override;
    // "yyyy-MM-dd" as "yyyy年MM月dd日"; nothing for a text that does not
    // read as such a date.
    static std::optional<std::string> changeTimeFormatWithTime(const std::string& text);

    // ui::TableViewDataSource: no rows unless a subclass gives them.
    long numberOfSectionsInTableView(ui::TableView&) override { return 0; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // ui::TableViewDelegate: a section's title (titleForHeaderInSection) on
    // the house header strip.
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;

    const HttpModelObject::Models& gridDateArray() const { return gridDateArray_; }
    // The screen that embeds this one (the account overview), if any.
    std::shared_ptr<ui::ViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ui::ViewController> delegate) { delegate_ = std::move(delegate); }
    const base::Dictionary& params() const { return params_; }
    void setParams(base::Dictionary params) { params_ = std::move(params); }
    const std::shared_ptr<HttpModelObject>& httpModelObject() const { return httpModelObject_; }
    const std::optional<std::string>& userNumber() const { return userNumber_; }
    void setUserNumber(std::optional<std::string> number) { userNumber_ = std::move(number); }

    const std::shared_ptr<RaskTimePickView>& timeView() const { return timeView_; }
    const std::shared_ptr<ui::View>& slideView() const { return slideView_; }
    // The layout's search button (its tap runs searchBtnSelect): the period
    // picker's query button; none on a screen without the picker.
    const std::shared_ptr<ui::Button>& searchBtn() const { return searchBtn_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::Label>& errorMessageLabel() const { return errorMessageLabel_; }
    const std::shared_ptr<ui::Label>& channelTitleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }

protected:
    // `nibName`: the screen's layout name (its class's when empty).
    explicit ElectrictyBaseViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}
    // The layout named `name`, or, on a 568-point-high screen, its "Next"
    // variant ("XNextViewController" for "XViewController").
    static std::string layoutFor(const std::string& name);
    static bool isTallScreen();

    void setHttpModelObject(std::shared_ptr<HttpModelObject> request) { httpModelObject_ = std::move(request); }

    // What the screen's layout holds beyond the table, the spinner and the
    // title bar.
    virtual bool layoutHasPicker() const { return false; }
    virtual bool layoutHasErrorLabel() const { return true; }
    virtual std::string screenTitle() const { return {}; }
    // A back button that closes the screen, for screens that have one.
    virtual bool hasBackButton() const { return false; }
    // Pops the screen when it is in a navigation stack, else dismisses it.
    void backBtnSelect();

    // A query row of class Cell: from the reuse queue under the class's
    // name, else the first object of the interface file of that name, with
    // the selected background in sky blue; nothing when the file yields none.
    template <class Cell>
    std::shared_ptr<Cell> queryRow(ui::TableView& table) {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
        if (!cell) cell = loadRowFromInterfaceFile<Cell>();
        if (!cell) return nullptr;
        giveSelectedBackground(*cell);
        return cell;
    }

    // Opens a screen from a tapped row: pushed on the embedding screen's
    // navigation stack (or presented by it without one); with no embedding
    // screen, on this screen's own.
    void openFromRow(const std::shared_ptr<ui::ViewController>& screen);

public:
    // A query row's selected background: its own size in RGB(87,189,235).
    static void giveSelectedBackground(ui::TableViewCell& cell);

private:
    void buildTitleBar();
    void layOutTable();
    void addPicker();
    void queryFinished(const HttpModelObject::Models& models);
    void queryFailed(const fnd::Error& error);
    void showMessage(const std::string& message);

    HttpModelObject::Models gridDateArray_;
    std::weak_ptr<ui::ViewController> delegate_;
    base::Dictionary params_;
    std::shared_ptr<HttpModelObject> httpModelObject_;
    std::shared_ptr<RaskTimePickView> timeView_;
    std::shared_ptr<ui::View> slideView_;
    std::shared_ptr<ui::Button> searchBtn_;
    std::shared_ptr<ui::TableView> tableView_;
    std::optional<std::string> userNumber_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<ui::Label> errorMessageLabel_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backBtn_;
};
