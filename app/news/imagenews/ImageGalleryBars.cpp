/*
 * Builds the gallery's title bar and caption bar in code, behind the nib registry. Each loadView
 * registers a builder under the class's interface file name before the base class loads the view;
 * the builder then calls the owner's buildInterface, which sets the outlets and wires the buttons
 * to that same owner. The bars hold their gallery weakly, so an action locks it first and copes
 * with a gallery that is gone. The title bar leaves the gallery or opens the comments, and the
 * caption bar passes its switch on to the gallery. The free functions at the top give the bars a
 * common look and one way to the comments.
 */
#include "app/news/imagenews/ImageGalleryBars.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

ui::Color galleryBarGround() { return ui::Color::rgb255(0, 0, 0, 0.6); }

// Sets colours for both the normal and the selected state, so a caller that wants a toggle adds a
// selected title and flips the selection; the text then turns from white to yellow.
std::shared_ptr<ui::Button> galleryBarButton(const std::string& name, const std::string& title, const ui::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(255, 200, 60), ui::ControlState::Selected);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    return button;
}

void presentImageNewsComments(const std::shared_ptr<ui::ViewController>& gallery, const ImageNewsDetailModel& model) {
    // Callers pass the result of a weak lock straight in, so a gallery that has gone away arrives
    // here as null and nothing is presented.
    if (!gallery) return;
    // The screen is made by name through the table, which keeps this code free of the comment
    // screen's type. The item travels as string values: its id, its title and the fixed type
    // codes.
    auto comments = ScreenTable::makeScreen("InforCommentViewController",
                                            base::Dictionary{{"superType", "1"},
                                                             {"superId", model.newsID},
                                                             {"superTypeId", "3"},
                                                             {"commentTitle", model.title}});
    gallery->presentViewController(comments, ui::Animated::Yes);
}

// ---- title bar ----

std::shared_ptr<ImageGalleryNavigation> ImageGalleryNavigation::create() {
    return std::shared_ptr<ImageGalleryNavigation>(new ImageGalleryNavigation());
}

void ImageGalleryNavigation::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add<ImageGalleryNavigation>(
        kInterfaceFileName, std::function<std::vector<std::shared_ptr<ui::View>>(ImageGalleryNavigation*)>(
                                [](ImageGalleryNavigation* owner) -> std::vector<std::shared_ptr<ui::View>> {
                                    // The builder fills the owner's outlets, so without an owner
                                    // there is nothing to build and the nib comes out empty.
                                    if (!owner) return {};
                                    return {owner->buildInterface()};
                                }));
}

void ImageGalleryNavigation::loadView() {
    // Must run before the base class's loadView, which looks the interface file up by name.
    registerInterfaceFileIfNeeded();
    ui::ViewController::loadView();
}

std::shared_ptr<ui::View> ImageGalleryNavigation::buildInterface() {
    const double width = kit::screenWidth();
    auto bar = ui::View::create(ui::Rect(0, 0, width, kHeight));
    bar->setName("galleryNavigationBar");

    // On system 7 the bar's picture reaches up under the status bar.
    const double rise = kit::statusBarOffset();
    // The top moves up by the rise and the height grows by the same amount, so the lower edge
    // stays at 44. With a rise of 20 the picture starts at y -20 and is 64 high. It is added
    // first, so the title and the buttons lie over it.
    navImage_ = ui::ImageView::create(ui::Rect(0, -rise, width, kHeight + rise));
    navImage_->setName("navImage");
    navImage_->setBackgroundColor(galleryBarGround());
    bar->addSubview(navImage_);

    // Equal margins of 60 keep the title centred on the screen and clear of the buttons: at a
    // width of 320 it runs from 60 to 260, between the back button ending at 50 and the comment
    // button starting at 264.
    titleLabel_ = ui::Label::create(ui::Rect(60, 0, width - 120, kHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
    bar->addSubview(titleLabel_);

    // Needs the controller to be owned by a shared_ptr already, which create() sees to; building
    // the bar from the constructor would fail.
    auto self = sharedFromThis<ImageGalleryNavigation>();
    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame(ui::Rect(0, 0, 50, kHeight));
    backButton_->setImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Normal);
    backButton_->addTarget(self, &ImageGalleryNavigation::goback, ui::ControlEvent::TouchUpInside);
    bar->addSubview(backButton_);

    commentButton_ = galleryBarButton("commentButton", kCommentTitle, ui::Rect(width - 56, 0, 56, kHeight));
    commentButton_->addTarget(self, &ImageGalleryNavigation::showThumbnails, ui::ControlEvent::TouchUpInside);
    bar->addSubview(commentButton_);
    return bar;
}

void ImageGalleryNavigation::goback() {
    auto gallery = currentGallery();
    if (!gallery) return;
    if (auto navigation = gallery->navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        // Returning here keeps a gallery that sits in a navigation stack from being dismissed as
        // well as popped.
        return;
    }
    gallery->dismissViewControllerAnimated(ui::Animated::Yes);
}

void ImageGalleryNavigation::showThumbnails() {
    // The model is tested here because it is dereferenced; a gallery that is gone is left to
    // presentImageNewsComments.
    if (currentGalleryModel_) presentImageNewsComments(currentGallery(), *currentGalleryModel_);
}

// ---- caption bar ----

std::shared_ptr<ImageGalleryCaption> ImageGalleryCaption::create() {
    return std::shared_ptr<ImageGalleryCaption>(new ImageGalleryCaption());
}

void ImageGalleryCaption::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add<ImageGalleryCaption>(
        kInterfaceFileName, std::function<std::vector<std::shared_ptr<ui::View>>(ImageGalleryCaption*)>(
                                [](ImageGalleryCaption* owner) -> std::vector<std::shared_ptr<ui::View>> {
                                    if (!owner) return {};
                                    return {owner->buildInterface()};
                                }));
}

void ImageGalleryCaption::loadView() {
    registerInterfaceFileIfNeeded();
    ui::ViewController::loadView();
}

std::shared_ptr<ui::View> ImageGalleryCaption::buildInterface() {
    const double width = kit::screenWidth();
    auto bar = ui::View::create(ui::Rect(0, 0, width, kHeight));
    bar->setName("galleryCaptionBar");

    // Ends at width - 60, four points before the switch button: at 320 the title runs from 10 to
    // 260 and the button starts at 264.
    captionTitleLabel_ = ui::Label::create(ui::Rect(10, 0, width - 70, kHeight));
    captionTitleLabel_->setName("captionTitleLabel");
    captionTitleLabel_->setTextColor(ui::Color::whiteColor());
    captionTitleLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
    bar->addSubview(captionTitleLabel_);

    switchCaptionButton_ = galleryBarButton("switchCaptionButton", kShortTitle, ui::Rect(width - 56, 0, 56, kHeight));
    // The two titles hang on the selected state, so flipping the selection is enough to change the
    // text.
    switchCaptionButton_->setTitle(std::string(kLongTitle), ui::ControlState::Selected);
    switchCaptionButton_->addTarget(sharedFromThis<ImageGalleryCaption>(),
                                    &ImageGalleryCaption::switchCaptionOfImageGallery, ui::ControlEvent::TouchUpInside);
    bar->addSubview(switchCaptionButton_);
    return bar;
}

void ImageGalleryCaption::switchCaptionOfImageGallery() {
    // The button flips its own state and does not read it back from the gallery. The two stay in
    // step only while the caption is switched through here, so another caller of switchCpation
    // would have to set the button too.
    switchCaptionButton_->setSelected(!switchCaptionButton_->isSelected());
    if (auto gallery = currentGallery()) gallery->switchCpation();
}
