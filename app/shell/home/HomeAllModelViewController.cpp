#include "app/shell/home/HomeAllModelViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/shell/ShellPictures.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/HomeModuleSave.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/util/Util.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<HomeAllModelViewController> HomeAllModelViewController::create() {
    return std::shared_ptr<HomeAllModelViewController>(new HomeAllModelViewController());
}

void HomeAllModelViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    navBackView_->setBackgroundColor(ui::Color::whiteColor());
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    leftButton_->setHidden(false);
    leftButton_->setImage(bundlePictureNamed(kBackImage), ui::ControlState::Normal);

    storageDic_.clear();
    modelView_ = HomeModelMovingView::initWithFrame(
        ui::Rect(0, 0, kit::screenWidth(), baseContentView_->frame().size.height), allModeDic_);
    modelView_->setDelegate(sharedFromThis<HomeAllModelViewController>());
    baseContentView_->addSubview(modelView_);
}

void HomeAllModelViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void HomeAllModelViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void HomeAllModelViewController::toPushNextController(const base::Dictionary& record) {
    HomePushModel::pushNextControllerWithDic(record, sharedFromThis<HomeAllModelViewController>());
}

void HomeAllModelViewController::leftButtonPressed(ui::Button&) {
    if (!writeFileHomeModelData()) sdk::Toast::show(kNotSavedToast);
    saveModelChange();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

bool HomeAllModelViewController::writeFileHomeModelData() {
    storageDic_.set("com_app", modelView_->getOneArrayWithLocation("up"));
    storageDic_.set("other_app", modelView_->getOneArrayWithLocation("down"));
    const auto path = Util::documentFilePath(QVHomePageViewController::kModuleCacheFile);
    return path && fnd::writePropertyListToFile(base::Value(base::Dictionary{{"storageDic", storageDic_}}), *path,
                                                fnd::Atomically::Yes);
}

void HomeAllModelViewController::saveModelChange() {
    HomeModuleSave::send(HomeModuleSave::icoDataOf(modelView_->getTheEndArray()));
}
