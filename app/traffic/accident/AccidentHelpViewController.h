#pragma once

// The help menu of the minor-accident self-handling flow, titled "帮助":
// between two grey spacer rows, the experience area ("体验区") and the
// accident claims centres ("事故理赔中心"), each pushed by class name through
// a settable maker (the screen table by default). Pushed by the flow's main
// screen; its back button pops it.

#include <functional>
#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/ui/table/TableView.h"

class AccidentHelpViewController : public BaseOfBelvoViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "帮助";
    static constexpr const char* kExperienceScreen = "AccidentScrollController";
    static constexpr const char* kClaimsCentresScreen = "AccidentInsuranceController";

    // Makes the screen a row opens, by class name.
    using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>(const std::string& className)>;

    // A row of the menu: its height, whether it is a grey spacer, its text,
    // and the screen it opens ("" for none).
    struct Row {
        double height;
        bool spacer;
        const char* text;
        const char* screen;
    };
    static const Row kRows[4];

    static std::shared_ptr<AccidentHelpViewController> create();
    std::string className() const override { return "AccidentHelpViewController"; }

    void setScreenMaker(ScreenMaker maker) { screenMaker_ = std::move(maker); }

    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& myTable() const { return myTable_; }

protected:
    AccidentHelpViewController() = default;

private:
    ScreenMaker screenMaker_;
    std::shared_ptr<ui::TableView> myTable_;
};
