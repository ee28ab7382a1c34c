#pragma once

// The ticket hub, "票务", which the home page presents for the module
// "coach" as the root of a navigation controller with a hidden bar. Two
// entries: "飞机票" pushes the flight query, "火车票" the railway query,
// each after recording its analytics event. Back (tag 1) dismisses the
// whole ticket area. shipTicket presents the ship-ticket module over the
// hub (no control of the hub runs it). Main thread.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/ui/scroll/ScrollView.h"

class QVTicketHomeViewController : public BaseOfBelvoViewController {
public:
    static constexpr const char* kTitle = "票务";
    static constexpr const char* kEventLabel = "票务";
    static constexpr const char* kPlaneEntry = "飞机票";
    static constexpr const char* kRailwayEntry = "火车票";
    static constexpr double kEntrySize = 66;

    static std::shared_ptr<QVTicketHomeViewController> create();
    std::string className() const override { return "QVTicketHomeViewController"; }

    void viewDidLoad() override;

    void comeinPlaneTicket();
    void comeinRailwayTicket();
    // Presents the ship-ticket module and makes it the module root of the
    // ticket theme manager.
    void shipTicket();

    const std::shared_ptr<ui::Button>& planeButton() const { return planeButton_; }
    const std::shared_ptr<ui::Button>& railwayButton() const { return railwayButton_; }

protected:
    QVTicketHomeViewController() = default;

private:
    void initNav();
    void initMainV();
    std::shared_ptr<ui::Button> addEntry(ui::ScrollView& scroll, double top, const std::string& image,
                                         const std::string& caption, void (QVTicketHomeViewController::*action)());

    std::shared_ptr<ui::Button> planeButton_;
    std::shared_ptr<ui::Button> railwayButton_;
};
