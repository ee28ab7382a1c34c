/*
 * Forwards events along the responder chain and keeps the one first responder shared by the whole
 * process. The slot is a function-local static holding a weak pointer, so it keeps no responder
 * alive and reads as empty once its holder is destroyed. becomeFirstResponder() takes the slot
 * only after the current holder has agreed to resign, while forceResignFirstResponder() clears it
 * even after a refusal.
 */
#include "platform/ui/views/Responder.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& firstResponderSlot() {
    static std::weak_ptr<Responder> slot;
    return slot;
}
}  // namespace

Responder::~Responder() = default;

void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
    // An event that no responder on the chain overrides ends here, dropped without a sign, once
    // nextResponder() gives nullptr.
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}
void Responder::motionBegan(EventSubtype motion, const Event* event) {
    if (Responder* next = nextResponder()) next->motionBegan(motion, event);
}
void Responder::motionEnded(EventSubtype motion, const Event* event) {
    if (Responder* next = nextResponder()) next->motionEnded(motion, event);
}
void Responder::remoteControlReceived(const Event& event) {
    if (Responder* next = nextResponder()) next->remoteControlReceived(event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) {
        return false;
    }
    auto current = firstResponderSlot().lock();
    if (current.get() == this) {
        return true;
    }
    if (current && !current->resignFirstResponder()) {
        return false;
    }
    firstResponderSlot() = weak_from_this();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!canResignFirstResponder()) {
        return false;
    }
    // A responder that is not first also returns true, but it must not empty a slot that belongs
    // to another.
    if (isFirstResponder()) {
        firstResponderSlot().reset();
    }
    return true;
}

void Responder::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    // The virtual call lets an override tidy up first; its answer is ignored, and the check below
    // catches a refusal.
    resignFirstResponder();
    if (isFirstResponder()) firstResponderSlot().reset();
}

bool Responder::isFirstResponder() const {
    auto current = firstResponderSlot().lock();
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponderSlot().lock(); }

}  // namespace ui
