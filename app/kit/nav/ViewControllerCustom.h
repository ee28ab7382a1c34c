#pragma once

// UIViewController(custom): the navigation-bar items, titles, progress HUD
// and tip label that screens living under the platform's navigation bar put
// on themselves. The extension's operations on a controller take that
// controller as their first argument; the item makers need no controller and
// only return a new item (the caller's navigation item takes ownership).
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/views/Button.h"

namespace ui {
class Label;
class ViewController;
}  // namespace ui

// What an item maker's button sends on touch-up-inside: a member function of
// a target (taking nothing or the button), the target held weakly, or a
// block; or nothing at all (a nil target, which some makers answer with a
// bare button).
class BarTarget {
public:
    BarTarget() = default;
    template <class T, class U, class A>
    // A target counts as given whether or not an action comes with it; a
    // missing action is simply not attached.
    BarTarget(const std::shared_ptr<T>& target, A U::*action)
        : present_(target != nullptr),
          attach_([weak = std::weak_ptr<T>(target), action](ui::Button& button) {
              if (action == nullptr) return;
              if (auto strong = weak.lock()) button.addTarget(strong, action, ui::ControlEvent::TouchUpInside);
          }) {}
    static BarTarget block(std::function<void()> action);

    bool hasTarget() const { return present_; }
    void attachTo(ui::Button& button) const {
        if (attach_) attach_(button);
    }

private:
    bool present_ = false;
    std::function<void(ui::Button&)> attach_;
};

class ViewControllerCustom {
public:
    // Tags of the views the extension places: the HUD in the navigation
    // controller's view, the tip label in the screen's view.
    static constexpr long kProgressTag = 111110;
    static constexpr long kTipTag = 1001;

    // ---- back and home items ----
    // Pops the screen (animated).
    static void backAction(ui::ViewController& screen);
    // On a screen above the root of its navigation controller, the left item
    // becomes leftBarItemNewSyleButtonTarget with backAction; otherwise
    // nothing changes.
    static void customBackBarItem(ui::ViewController& screen);
    // The same with leftBarItemDetailSyleButtonTarget.
    static void NewcustomBackBarItem(ui::ViewController& screen);
    // Left items of fixed frames and foreground images: 50 x 44 "Public-BackBtn.png"
    // (highlighted "Public-BackBtnOn.png"), the TV home and the bike home.
    static void AddLeftBarItem(ui::ViewController& screen, const BarTarget& target);
    static void AddTVLeftBarItem(ui::ViewController& screen, const BarTarget& target);
    static void AddBikeLeftBarItem(ui::ViewController& screen, const BarTarget& target);

    // ---- item makers ----
    static ui::BarButtonItemPtr leftBarItemNewSyleButtonTarget(const BarTarget& target);
    static ui::BarButtonItemPtr leftBarItemDetailSyleButtonTarget(const BarTarget& target);
    static ui::BarButtonItemPtr leftBarItemOnlyButtonWithTitle(std::string_view title, std::string_view image,
                                                               const BarTarget& target);
    static ui::BarButtonItemPtr leftBarItemBookButtonWithTitle(std::string_view title, std::string_view image,
                                                               const BarTarget& target);
    static ui::BarButtonItemPtr rightBarItemNewSyleButtonWithImageName(std::string_view image,
                                                                       std::string_view highlightedImage,
                                                                       const BarTarget& target);
    static ui::BarButtonItemPtr NewrightBarItemNewSyleButtonWithImageName(std::string_view image,
                                                                          std::string_view highlightedImage,
                                                                          const BarTarget& target);
    static ui::BarButtonItemPtr rightBarItemNewStyleButtonWithTitle(std::string_view title, std::string_view image,
                                                                    const BarTarget& target);
    static ui::BarButtonItemPtr rightBarItemStyleButtonWithTitle(std::string_view title, std::string_view image,
                                                                 const BarTarget& target);
    static ui::BarButtonItemPtr rightBarItemStyleButtonWithTitle(std::string_view title, const BarTarget& target);
    static ui::BarButtonItemPtr rightBarItemMainButtonWithTitle(std::string_view title, const BarTarget& target);
    // The comment-count item: the image-name argument is not used.
    static ui::BarButtonItemPtr rightBarNewsDetailCommonTitle(std::string_view count, std::string_view image,
                                                              const BarTarget& target);

    // ---- titles ----
    // Sets the screen's title and shows it in the navigation item's title
    // view: the label there gets the text, or a new label (bold 20, white,
    // black shadow at 0.5) becomes the title view; then it is sized to fit.
    static void customTitle(ui::ViewController& screen, const std::string& text);
    // The same without the shadow.
    static void customMainTitle(ui::ViewController& screen, const std::string& text);
    static void customTitleSubway(ui::ViewController& screen, const std::string& text);

    // ---- progress and tips ----
    // A progress HUD over the navigation controller's view with the text,
    // tagged kProgressTag, added and shown (animated). A screen outside a
    // navigation controller has no such view and gets no HUD.
    static void addProgressingViewWithMessage(ui::ViewController& screen, const std::string& text);
    // The view tagged kProgressTag in the navigation controller's view is
    // hidden (animated) and removed; nothing when there is none.
    static void removeProgressingView(ui::ViewController& screen);
    // Replaces the text of the tip label (kTipTag), or adds one centred
    // vertically in the screen's view.
    static void showTip(ui::ViewController& screen, const std::string& text);
    static void removeTip(ui::ViewController& screen);

private:
    static void installTitle(ui::ViewController& screen, const std::string& text, bool shadow);
};
