#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/gestures/GestureRecognizer.h"

// A tap recogniser that carries a tag, so one handler can tell which of
// several images in a row was tapped (the handler takes the recogniser and
// reads its tag).
class PublicTapGestureRecognizer : public ui::TapGestureRecognizer {
public:
    static std::shared_ptr<PublicTapGestureRecognizer> create() {
        return std::shared_ptr<PublicTapGestureRecognizer>(new PublicTapGestureRecognizer());
    }
    template <class T, class U, class A>
    static std::shared_ptr<PublicTapGestureRecognizer> create(const std::shared_ptr<T>& target, A U::*action) {
        auto recognizer = create();
        recognizer->addTarget(target, action);
        return recognizer;
    }
    std::string className() const override { return "PublicTapGestureRecognizer"; }

    std::uint64_t tag() const { return tag_; }
    void setTag(std::uint64_t tag) { tag_ = tag; }

protected:
    PublicTapGestureRecognizer() = default;

private:
    std::uint64_t tag_ = 0;
};
