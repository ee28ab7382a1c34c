/*
 * Builds a tile from three subviews and fills it from a record, from bundled pictures or from
 * values the caller passes. The subviews exist only after didCreate, so the fillers need it to
 * have run. A tap goes by what the tile shows: the title on the label decides between the "more"
 * answer and the record kept by the last record filler.
 */
#include "app/shell/home/SingleHomeModelView.h"

#include "app/shell/home/HomeModelMovingView.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// A record's value as "%@" formats it: "(null)" when missing.
std::string formatted(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value ? value->description() : std::string("(null)");
}

}  // namespace

std::shared_ptr<SingleHomeModelView> SingleHomeModelView::initWithFrame(const ui::Rect& frame) {
    return adopt(new SingleHomeModelView(frame));
}

// A 60-wide tile puts the icon at x = (60 - 40) / 2 = 10.
ui::Rect SingleHomeModelView::iconFrame() const { return ui::Rect((bounds().size.width - 40) / 2, 0, 40, 40); }

void SingleHomeModelView::didCreate() {
    ui::View::didCreate();
    setName("moduleTile");
    setBackgroundColor(ui::Color::clearColor());
    const double w = bounds().size.width;

    modelImage_ = ui::ImageView::create(iconFrame());
    modelImage_->setName("icon");
    addSubview(modelImage_);

    modelTitleLabel_ = ui::Label::create(ui::Rect(0, 40, w, 25));
    modelTitleLabel_->setName("title");
    modelTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    modelTitleLabel_->setTextColor(ui::Color::rgb255(103, 103, 103));
    modelTitleLabel_->setFont(ui::Font::systemFontOfSize(13));
    modelTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(modelTitleLabel_);

    // Added last, so the button lies over the icon and takes its touches.
    modelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    modelButton_->setName("button");
    modelButton_->setFrame(iconFrame());
    modelButton_->setBackgroundImage(ui::Image::imageNamed("Btn_highlighted_bgImage.png"), ui::ControlState::Highlighted);
    modelButton_->layer().setMasksToBounds(true);
    // Half of the 40-point side, which together with the masking clips the highlight picture to a
    // circle.
    modelButton_->layer().setCornerRadius(20);
    modelButton_->addTarget(sharedFromThis<SingleHomeModelView>(), &SingleHomeModelView::onButton,
                            ui::ControlEvent::TouchUpInside);
    addSubview(modelButton_);
}

void SingleHomeModelView::showTitle(const std::string& title) {
    modelTitleLabel_->setText(title);
    modelTitle_ = title;
}

void SingleHomeModelView::setModelViewDic(const base::Dictionary& record) {
    currentDic_ = record;
    const base::Value* icon = record.find("ios_ico");
    const std::string address = icon && icon->isString() ? *icon->asString() : std::string();
    sdk::setImageWithURL(modelImage_, address, ui::Image::imageNamed(kPlaceholderIcon));
    showTitle(formatted(record, "name"));
}

void SingleHomeModelView::setLocationModelViewDic(const base::Dictionary& record) {
    currentDic_ = record;
    const base::Value* icon = record.find("ios_ico");
    // Without a picture name the image is cleared, so a refilled tile does not keep the previous
    // icon.
    modelImage_->setImage(icon && icon->isString() ? ui::Image::imageNamed(*icon->asString()) : nullptr);
    showTitle(formatted(record, "name"));
}

void SingleHomeModelView::setMoreView() {
    modelImage_->setImage(ui::Image::imageNamed(kMoreIcon));
    showTitle(kMoreTitle);
}

void SingleHomeModelView::bulidViewWS(const ui::Rect& frame, ui::ImagePtr image, const std::string& title) {
    setFrame(frame);
    // Worked out from the new frame, because didCreate placed the subviews for the old width. The
    // stored record is left as it was.
    const ui::Rect icon((frame.size.width - 40) / 2, 0, 40, 40);
    modelImage_->setFrame(icon);
    modelImage_->setImage(std::move(image));
    modelTitleLabel_->setFrame(ui::Rect(0, 40, frame.size.width, 25));
    modelButton_->setFrame(icon);
    showTitle(title);
}

void SingleHomeModelView::modelButtonClick() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // The label's text is tested, not modelTitle_, so setModelTitle has no effect here. This comes
    // before the drag check, so the "more" tile answers during a drag too.
    if (modelTitleLabel_->text() == kMoreTitle) {
        delegate->toPushNextPage(nullptr);
        return;
    }
    auto arrangement = superPushView_.lock();
    if (arrangement && arrangement->getIsYesMovingBool()) return;
    // The pointer leads into this tile and its contents change with the next record filled in; a
    // delegate that needs the record for longer must copy it.
    delegate->toPushNextPage(&currentDic_);
}
