#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Label;
}

// A digit cell of the utilities screens' period picker: a view holding one
// label. Its layout (the label filling the cell, centred) is what its
// interface file "TickView" gives; a view made in code holds no label until
// one is set. The label can be replaced. Main thread.
class TickView : public ui::View {
public:
    static constexpr const char* kInterfaceFileName = "TickView";

    // The kit's layout of the interface file: a 30 x 40 cell whose label
    // fills it and follows its size.
    static void registerInterfaceFileIfNeeded();
    // The first TickView of the interface file; nothing when it has none.
    static std::shared_ptr<TickView> loadFromInterfaceFile();
    // initWithFrame: the cell without a label.
    static std::shared_ptr<TickView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<TickView> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "TickView"; }

    const std::shared_ptr<ui::Label>& text() const { return text_; }
    void setText(std::shared_ptr<ui::Label> label);

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::Label> text_;
};
