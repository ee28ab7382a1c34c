/*
 * Covers a failed or empty page with a picture and up to two buttons, and runs the request's own
 * action when one is tapped. displayErrorViewWhModel finds the page through the error record, adds
 * a hidden error view to it and calls showErrorViewType, which picks the picture, places the
 * buttons and keeps the record. The button handlers read that record later. Being hidden is part
 * of the state: an error is accepted only while the view is hidden.
 */
#include "app/kit/frame/QV_KT_ErrorView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"

namespace {

constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 30;
constexpr double kButtonGap = 18;

const char* pictureOf(long type) {
    switch (type) {
        case QV_KT_ErrorView::kNoNetwork:
            return "Request_NoWifi_bgImage.png";
        case QV_KT_ErrorView::kRequestFailed:
            return "Request_Error_bgImage.png";
        default:
            return "Request_Empty_bgImage.png";
    }
}

}  // namespace

std::shared_ptr<QV_KT_ErrorView> QV_KT_ErrorView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QV_KT_ErrorView(frame));
}

// The pieces are made here and not in the constructor, because makeButton needs sharedFromThis,
// which requires a shared pointer that already owns the view.
void QV_KT_ErrorView::didCreate() {
    ui::View::didCreate();
    setName("errorView");
    setBackgroundColor(ui::Color::rgb255(234, 239, 243));

    // Has to exist before the buttons, since leftPlace and rightPlace read its frame.
    errorImage_ = ui::ImageView::create(ui::Rect(0, 90, kit::screenWidth(), 110));
    errorImage_->setName("errorImage");
    addSubview(errorImage_);

    refreshButton_ = makeButton("再试一次", leftPlace(), &QV_KT_ErrorView::refreshButtonClick);
    refreshButton_->setName("refresh");
    backButton_ = makeButton("返回首页", rightPlace(), &QV_KT_ErrorView::backButtonClick);
    backButton_->setName("back");

    contentLabel_ = ui::Label::create(ui::Rect(10, 90, bounds().size.width - 20, 40));
    contentLabel_->setName("content");
    contentLabel_->setNumberOfLines(2);
    contentLabel_->setTextColor(ui::Color::grayColor());
    contentLabel_->setFont(ui::Font::systemFontOfSize(16));
    contentLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(contentLabel_);
}

std::shared_ptr<ui::Button> QV_KT_ErrorView::makeButton(const std::string& title, const ui::Rect& frame,
                                                        void (QV_KT_ErrorView::*action)()) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->layer().setCornerRadius(5);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(kit::skyBlue());
    button->setTitleColor(kit::skyBlue(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setTitle(title, ui::ControlState::Normal);
    button->addTarget(sharedFromThis<QV_KT_ErrorView>(), action, ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

// The places under the picture, from the picture's width.
ui::Rect QV_KT_ErrorView::leftPlace() const {
    const ui::Rect image = errorImage_->frame();
    // For a picture 320 wide that ends at y 200, x is (320 - 160) / 2 - 10 = 70 and y is 218;
    // rightPlace gives x 180, which leaves 30 points between the buttons.
    return {(image.size.width - 160) / 2 - 10, image.maxY() + kButtonGap, kButtonWidth, kButtonHeight};
}

ui::Rect QV_KT_ErrorView::rightPlace() const {
    const ui::Rect image = errorImage_->frame();
    return {(image.size.width - 160) / 2 + 100, image.maxY() + kButtonGap, kButtonWidth, kButtonHeight};
}

// For a picture 320 wide, x is (320 - 80) / 2 = 120.
ui::Rect QV_KT_ErrorView::centredPlace() const {
    const ui::Rect image = errorImage_->frame();
    return {(image.size.width - kButtonWidth) / 2, image.maxY() + kButtonGap, kButtonWidth, kButtonHeight};
}

void QV_KT_ErrorView::showErrorViewType(long type, std::shared_ptr<ErrorParameterModel> parameter) {
    if (type != kNoNetwork && type != kRequestFailed && type != kNoData) return;
    // A shown error stays; only "no data" goes over it.
    if (!isHidden() && type != kNoData) return;
    // An error needs a page to act on.
    if (isHidden() && type != kNoData && !(parameter && parameter->executeObj.lock())) return;

    errorImage_->setImage(ui::Image::imageNamed(pictureOf(type)));
    const bool canRetry = parameter && parameter->refreshSelect.has_value();
    const bool canGoBack = parameter && parameter->backSelect.has_value();
    switch (type) {
        case kNoData:
            // An empty frame is how a button is withheld. The button itself stays, so each type
            // has to set both frames, or a place from an earlier type would remain.
            refreshButton_->setFrame(ui::Rect());
            backButton_->setFrame(ui::Rect());
            break;
        case kRequestFailed:
            refreshButton_->setFrame(canRetry ? leftPlace() : ui::Rect());
            backButton_->setFrame(canGoBack ? rightPlace() : ui::Rect());
            break;
        default:  // no network: retry only, centred
            refreshButton_->setFrame(canRetry ? centredPlace() : ui::Rect());
            backButton_->setFrame(ui::Rect());
            break;
    }
    contentLabel_->setText("");
    // Replaces the earlier record even with null, so after "no data" without a record the button
    // handlers have nothing to run.
    parameterModel_ = std::move(parameter);
    setHidden(false);
}

// Hiding also lets the next error in, which showErrorViewType refuses while the view is shown.
void QV_KT_ErrorView::hiddenPublicErrorView() {
    parameterModel_.reset();
    setHidden(true);
}

void QV_KT_ErrorView::refreshButtonClick() {
    // Held here: the action may replace or clear the record.
    auto model = parameterModel_;
    if (!model || !model->canPerformRefresh()) return;
    // Hidden before the action runs: if the action fails at once and reports a new error to this
    // view, showErrorViewType accepts it. In the other order it would be refused as already shown,
    // and the view then hidden.
    setHidden(true);
    model->performRefresh();
}

void QV_KT_ErrorView::backButtonClick() {
    auto model = parameterModel_;
    if (!model || !model->canPerformBack()) return;
    setHidden(true);
    model->performBack();
}

std::shared_ptr<QV_KT_ErrorView> QV_displayView::displayErrorViewWhModel(const RequestParameterModel& model,
                                                                         long type) {
    const auto& errorModel = model.errorModel;
    // The lock keeps the page alive until this method returns; without a record or a living
    // target, both casts below give null.
    std::shared_ptr<ActionTarget> host = errorModel ? errorModel->executeObj.lock() : nullptr;
    std::shared_ptr<QV_KT_ErrorView> errorView;
    if (auto* page = dynamic_cast<ui::View*>(host.get())) {
        const ui::Rect bounds = page->bounds();
        errorView = QV_KT_ErrorView::initWithFrame(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
        page->addSubview(errorView);
    } else if (auto* screen = dynamic_cast<ui::ViewController*>(host.get())) {
        const bool fullPage = model.navType == 1 || model.navType == 2;
        const double top = fullPage ? 0 : kit::statusBarOffset() + kit::kBarHeight;
        auto page = screen->view();
        const ui::Rect bounds = page->bounds();
        // The height shrinks by the same amount as the top moves down: for a view 568 high and a
        // top of 64 it is 504.
        errorView = QV_KT_ErrorView::initWithFrame(ui::Rect(0, top, bounds.size.width, bounds.size.height - top));
        page->addSubview(errorView);
    } else {
        return nullptr;
    }
    // A new view starts out visible, and showErrorViewType would take that for an error already
    // shown and ignore types 0 and 1. A type outside 0-2 leaves it hidden.
    errorView->setHidden(true);
    if (type == QV_KT_ErrorView::kNoData) {
        errorView->showErrorViewType(type, nullptr);
    } else if (type == QV_KT_ErrorView::kNoNetwork || type == QV_KT_ErrorView::kRequestFailed) {
        errorView->showErrorViewType(type, errorModel);
    }
    return errorView;
}
