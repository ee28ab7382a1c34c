#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/shell/home/HomeModelMovingView.h"
#include "platform/base/Value.h"

// The all-modules screen "全部分类" that the home grid's "更多" tile
// presents: the arrangement view over the module lists the home page hands
// over ("allModeDic": "com_app" and "other_app"). Closing it always saves:
// the lists go to the module cache "HomeModeData.plist" (which the home page
// shows at its next appearance) and to the server. When the cache cannot be
// written (a full disk) a toast says so; the screen still closes and the
// server still gets the arrangement.
class HomeAllModelViewController : public BaseOfBelvoViewController, public HomeModelMovingViewDelegate {
public:
    static constexpr const char* kTitle = "全部分类";
    static constexpr const char* kBackImage = "HomePage_ModelBack_Image.png";
    static constexpr const char* kNotSavedToast = "分类排列未能保存，请清理手机存储空间后重试";

    static std::shared_ptr<HomeAllModelViewController> create();
    std::string className() const override { return "HomeAllModelViewController"; }

    void setAllModeDic(base::Dictionary lists) { allModeDic_ = std::move(lists); }
    const base::Dictionary& allModeDic() const { return allModeDic_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;
    void toPushNextController(const base::Dictionary& record) override;

    // The arrangement to the module cache, then to the server. False when
    // the cache could not be written.
    bool writeFileHomeModelData();
    void saveModelChange();

    const std::shared_ptr<HomeModelMovingView>& modelView() const { return modelView_; }
    const base::Dictionary& storageDic() const { return storageDic_; }

protected:
    HomeAllModelViewController() = default;

private:
    base::Dictionary allModeDic_;
    base::Dictionary storageDic_;
    std::shared_ptr<HomeModelMovingView> modelView_;
};
