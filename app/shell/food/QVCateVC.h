#pragma once

// "美食", the food guide: the house-blue bar with a back button that closes
// the stack the home page presented, over the paged list of food articles.
// A tap presents the news detail on that article, able to step through the
// whole list (through the screen table). Main thread only.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"

class QVPZCateV;

class QVCateVC : public BaseOfBelvoViewController {
public:
    static constexpr const char* kTitle = "美食";

    static std::shared_ptr<QVCateVC> create();
    std::string className() const override { return "QVCateVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    const std::shared_ptr<QVPZCateV>& listView() const { return listView_; }

protected:
    QVCateVC() = default;

private:
    std::shared_ptr<QVPZCateV> listView_;
};
