#pragma once

// The accident flow's photo preview: the photo (backIMG) over the page
// grey, a bottom bar (downIMG) where the flow adds its "重拍" button, and a
// close button (DismissBTN). The interface file "AccidentIMGView" builds it
// with its parts; the flow's main screen loads it and lays it out.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Responder;
}  // namespace ui

class AccidentIMGView : public ui::View {
public:
    static constexpr const char* kInterfaceFileName = "AccidentIMGView";

    static std::shared_ptr<AccidentIMGView> create(const ui::Rect& frame = {});
    std::string className() const override { return "AccidentIMGView"; }

    static void registerInterfaceFile();
    // The preview as the interface file builds it, loaded with `owner` as the
    // file's owner (the flow's main screen).
    static std::shared_ptr<AccidentIMGView> loadFromInterfaceFile(ui::Responder* owner = nullptr);

    const std::shared_ptr<ui::ImageView>& downIMG() const { return downIMG_; }
    void setDownIMG(std::shared_ptr<ui::ImageView> value) { downIMG_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& backIMG() const { return backIMG_; }
    void setBackIMG(std::shared_ptr<ui::ImageView> value) { backIMG_ = std::move(value); }
    const std::shared_ptr<ui::Button>& DismissBTN() const { return DismissBTN_; }
    void setDismissBTN(std::shared_ptr<ui::Button> value) { DismissBTN_ = std::move(value); }

protected:
    explicit AccidentIMGView(const ui::Rect& frame) : ui::View(frame) {}

private:
    friend struct AccidentIMGViewBuilder;

    std::shared_ptr<ui::ImageView> downIMG_;
    std::shared_ptr<ui::ImageView> backIMG_;
    std::shared_ptr<ui::Button> DismissBTN_;
};
