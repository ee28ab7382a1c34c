#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
}

// A help overlay: a full-window picture shown once per topic over whatever
// screen asks for it, removed by a tap anywhere. A topic is a user-defaults
// boolean named after it, set when its overlay is made.
class GuideHelpView : public ui::View {
public:
    // The class-level setImageName: shows the topic's overlay over the key
    // window unless it was shown before; the overlay, or nothing.
    static std::shared_ptr<GuideHelpView> showOnce(const std::string& topic);
    // The topic's picture: "<topic>_1136" on a screen 568 points high, else
    // "<topic>_960" (both the double-scale PNG).
    static std::string imageNameFor(const std::string& topic);

    static std::shared_ptr<GuideHelpView> create(const ui::Rect& frame);
    std::string className() const override { return "GuideHelpView"; }

    // Marks the topic as shown and shows its picture.
    void setImageName(const std::string& topic);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

protected:
    explicit GuideHelpView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
};
