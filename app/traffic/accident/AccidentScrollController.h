#pragma once

// The accident help's experience area, titled "体验区": four guide pictures
// ("accidentScroll1.jpg" to "accidentScroll4.jpg") side by side in a paging
// scroll view over the content area. Pushed by the help menu; its back
// button pops it. Page views are reported as "AccidentScrollController".

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"

namespace ui {
class ScrollView;
}

class AccidentScrollController : public BaseOfBelvoViewController {
public:
    static constexpr const char* kTitle = "体验区";
    static constexpr int kPageCount = 4;

    static std::shared_ptr<AccidentScrollController> create();
    std::string className() const override { return "AccidentScrollController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<ui::ScrollView>& pages() const { return pages_; }

protected:
    AccidentScrollController() = default;

private:
    std::shared_ptr<ui::ScrollView> pages_;
};
