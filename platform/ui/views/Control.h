#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/ui/views/TargetAction.h"
#include "platform/ui/views/View.h"

namespace ui {

enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr std::uint32_t bits(ControlEvent e) { return static_cast<std::uint32_t>(e); }

enum class ControlState : std::uint32_t { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

enum class ContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

// A view that turns touches into actions (UIControl).
//
// Target-action: targets are held weakly, actions are member functions of
// the target taking nothing, the sender, or the sender and the event; they
// run in registration order on a snapshot of the list, with the control and
// each target kept alive while it runs. Removal matches target, action and
// events. A disabled control does not track touches (and is skipped by hit
// testing), so it sends nothing from touches; sendActionsForControlEvents()
// sends regardless, as on the platform.
class Control : public View {
public:
    static std::shared_ptr<Control> create(const Rect& frame = {});

    template <class T, class U, class A>
    void addTarget(const std::shared_ptr<T>& target, A U::*action, ControlEvent events) {
        static_assert(std::is_base_of_v<U, T>, "the action must belong to the target's class");
        targets_.add(std::weak_ptr<void>(target), target.get(), detail::memberKey(action), bits(events),
                     Actions::template invoker<T>(action));
    }
    // A block action without a target, identified by name for removal.
    void addAction(std::string name, std::function<void(Control& sender, const Event* event)> block,
                   ControlEvent events);
    template <class T, class U, class A>
    void removeTarget(const std::shared_ptr<T>& target, A U::*action, ControlEvent events) {
        targets_.remove(target.get(), detail::memberKey(action), bits(events));
    }
    // Every action of `target` for the events; nullptr target: every target.
    void removeTarget(const void* target, ControlEvent events);
    void removeAction(const std::string& name, ControlEvent events);
    void sendActionsForControlEvents(ControlEvent events, const Event* event = nullptr);
    // Number of (target, action) entries for any of the events.
    std::size_t actionCount(ControlEvent events = ControlEvent::AllEvents) const;
    bool hasTarget(const void* target) const { return targets_.hasTarget(target); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    ControlState state() const;
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; setNeedsLayout(); }
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; setNeedsLayout(); }

    // Tracking hooks (beginTrackingWithTouch:withEvent: …); returning false
    // from begin/continue stops tracking.
    virtual bool beginTracking(const Touch& touch, const Event* event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event* event) { return true; }
    virtual void endTracking(const Touch* touch, const Event* event) {}
    virtual void cancelTracking(const Event* event) {}

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    bool acceptsTouches() const override;
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;
    std::string describeContent() const override;

    // The distance outside the bounds within which a dragged touch still
    // counts as inside (the platform's generous touch area).
    static constexpr double kTouchSlop = 70;

protected:
    explicit Control(const Rect& frame) : View(frame) {}
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

private:
    using Actions = detail::TargetActionList<Control>;
    bool inside(const Touch& touch) const;
    Actions targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
