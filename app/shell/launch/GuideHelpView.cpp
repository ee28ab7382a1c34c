/*
 * Puts a help picture over the key window once per topic, using a user-defaults flag as its
 * memory. showOnce checks the flag, creates the overlay and hands it the topic, which sets the
 * flag and loads the picture; a tap then takes the overlay off its parent.
 */
#include "app/shell/launch/GuideHelpView.h"

#include "app/shell/ShellPictures.h"
#include "platform/base/Guard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Window.h"

std::shared_ptr<GuideHelpView> GuideHelpView::showOnce(const std::string& topic) {
    if (fnd::UserDefaults::standardUserDefaults()->boolForKey(topic)) return nullptr;
    // Without a key window the topic is still marked as shown, though the
    // overlay is shown nowhere.
    auto window = ui::Application::shared().keyWindow();
    auto overlay = create(window ? window->frame() : ui::Rect());
    // Needs the image view that didCreate makes, so it can only follow create.
    overlay->setImageName(topic);
    if (window) window->addSubview(overlay);
    return overlay;
}

std::string GuideHelpView::imageNameFor(const std::string& topic) {
    return topic + (isScreen568PointsHigh() ? "_1136@2x.png" : "_960@2x.png");
}

std::shared_ptr<GuideHelpView> GuideHelpView::create(const ui::Rect& frame) { return adopt(new GuideHelpView(frame)); }

void GuideHelpView::didCreate() {
    ui::View::didCreate();
    setName("helpOverlay");
    imageView_ = ui::ImageView::create(bounds());
    addSubview(imageView_);
    auto tap = ui::TapGestureRecognizer::create();
    // The view owns its recognizer, so the action holds it weakly to avoid a cycle.
    tap->addAction("remove", base::guard(std::weak_ptr<ui::View>(sharedFromThis<ui::View>()),
                                         [](ui::View& self, ui::GestureRecognizer&) { self.removeFromSuperview(); }));
    addGestureRecognizer(tap);
}

void GuideHelpView::setImageName(const std::string& topic) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // The flag is set before the picture is looked up, so a topic counts as shown even if no
    // picture is found.
    defaults->setBool(true, topic);
    defaults->synchronize();
    imageView_->setImage(bundlePictureNamed(imageNameFor(topic)));
}
