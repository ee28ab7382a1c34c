#pragma once

// The air-ticket lookup, "机票号查询", which the flight query's menu opens:
// a search bar for the ticket number and "查询", which pushes the ticket's
// detail for any non-empty text (spaces too, as typed). Main thread.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/widgets/QVSearchBarV.h"
#include "platform/ui/views/Button.h"

class QVPlaneNumberSearchViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kTitle = "机票号查询";
    static constexpr const char* kPlaceholder = "请输入机票号";
    static constexpr const char* kNoNumber = "请输入机票号";

    static std::shared_ptr<QVPlaneNumberSearchViewController> create();
    std::string className() const override { return "QVPlaneNumberSearchViewController"; }

    void viewDidLoad() override;
    // "查询".
    void searchPlaneNumber();

    const std::shared_ptr<QVSearchBarV>& searchV() const { return searchV_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }

protected:
    QVPlaneNumberSearchViewController() = default;

private:
    std::shared_ptr<QVSearchBarV> searchV_;
    std::shared_ptr<ui::Button> searchButton_;
};
