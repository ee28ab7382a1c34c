#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableViewCell.h"

// The base of screens shown under the platform's navigation bar with a light
// status bar: grey 235, no extended layout from system 7, and the bar's own
// back button hidden; backMethod() is the action subclasses give the back
// item they install in its place.
class KTBaseViewController : public kit::BaseScreen, public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<KTBaseViewController> create(std::string nibName = {});
    // initWithNibName:bundle: the superclass's, nothing more.
    static std::shared_ptr<KTBaseViewController> initWithNibName(std::string nibName);
    std::string className() const override { return "KTBaseViewController"; }

    void viewDidLoad() override;
    ui::StatusBarStyle preferredStatusBarStyle() override { return ui::StatusBarStyle::LightContent; }

    // Pops the screen (animated).
    virtual void backMethod();

protected:
    explicit KTBaseViewController(std::string nibName = {}) : kit::BaseScreen(std::move(nibName)) {}
};

// A white table cell: the cell and its content view.
class KTBaseTableViewCell : public ui::TableViewCell, public ui::NibAwakable {
public:
    static std::shared_ptr<KTBaseTableViewCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                       std::string reuseIdentifier = {});
    // initWithStyle:reuseIdentifier: white cell and content view.
    static std::shared_ptr<KTBaseTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                              std::string reuseIdentifier);
    std::string className() const override { return "KTBaseTableViewCell"; }

    // Nothing to set up beyond what creation did.
    void awakeFromNib() override {}
    // Selection looks as the platform cell draws it.
    void setSelected(bool selected, ui::Animated animated = ui::Animated::No) override {
        ui::TableViewCell::setSelected(selected, animated);
    }

protected:
    KTBaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
        : ui::TableViewCell(style, std::move(reuseIdentifier)) {}
    void didCreate() override;
};
