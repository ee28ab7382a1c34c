/*
 * Shows one of three bundled pages about joint payment, picked by the selector text set before the
 * view loads. pageFor turns the selector into a title and a resource name; initNav takes the title
 * and loadDataFile the resource, so the two stay in step. viewDidLoad has to create the web view
 * before it calls loadDataFile, which loads into it.
 */
#include "app/utilities/screens/public/QVPublicCauseDetailViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/util/Util.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/URLRequest.h"

std::shared_ptr<QVPublicCauseDetailViewController> QVPublicCauseDetailViewController::create() {
    return std::shared_ptr<QVPublicCauseDetailViewController>(new QVPublicCauseDetailViewController());
}

QVPublicCauseDetailViewController::Page QVPublicCauseDetailViewController::pageFor(
    const std::optional<std::string>& sourceStr) {
    // An empty optional equals no text, so an unset selector falls through to the standards, just
    // as "3" or an unknown text does.
    if (sourceStr == kAddressesPage) return {"缴费地址", "1"};
    if (sourceStr == kMethodsPage) return {"缴费方法", "2"};
    return {"缴费标准", "联合缴费标准1"};
}

void QVPublicCauseDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    initNav();
    const double top = ios7Hight_ + kit::kBarHeight;
    webView_ = web::WebView::create({0, top, kit::screenWidth(), kit::screenHeight() - 64});
    webView_->setName("page");
    view()->addSubview(webView_);
    loadDataFile();
}

void QVPublicCauseDetailViewController::initNav() {
    leftButton_->setHidden(false);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    titleLabel_->setText(pageFor(sourceStr_).title);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(Util::createImageWithColor(kit::houseBlue()));
}

void QVPublicCauseDetailViewController::loadDataFile() {
    auto bundle = fnd::Bundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(pageFor(sourceStr_).resource, "htm") : std::nullopt;
    // Without the resource the page stays blank.
    if (!path) return;
    webView_->loadRequest(net::URLRequest(net::URL::fileURLWithPath(*path)));
}
