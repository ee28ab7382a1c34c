#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Label;
}

// A digit cell of the utilities screens' period picker: a view holding one
// label. Its layout (the label filling the cell, centred) is what its
// interface file gives; the label can be replaced. Main thread.
class TickView : public ui::View {
public:
    static std::shared_ptr<TickView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TickView"; }

    const std::shared_ptr<ui::Label>& text() const { return text_; }
    void setText(std::shared_ptr<ui::Label> label);

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> text_;
};
