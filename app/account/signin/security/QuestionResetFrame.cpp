/*
 * Assembles the shared parts of several screens from plain views: a frame with its content view, a
 * picture for the offline case and bars that pair a caption with a text field. Each function adds
 * its views to the parent it is given, so the order of calls decides what lies on top, and the
 * offline picture has to come after the frame to cover it.
 */
#include "app/account/signin/security/QuestionResetFrame.h"

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace question_reset {

Frame buildFrame(ui::View& root) {
    Frame frame;
    frame.back = account_frame::buildPayPasswordFrame(root, kTitle);
    root.setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    const double height = root.bounds().size.height;
    frame.content = ui::View::create(
        ui::Rect(0, account_frame::formTop(), 320, height - account_frame::payFormInset()));
    frame.content->setName("content");
    root.addSubview(frame.content);
    return frame;
}

void coverWhenOffline(ui::View& root) {
    // Checked once, at the call: a connection that returns later does not take the picture away
    // here.
    if (CheckNetwork::isExistenceNetwork()) return;
    account_frame::showNoNetworkImage(root, 320)->setUserInteractionEnabled(true);
}

std::shared_ptr<ui::View> addCaptionedBar(ui::View& parent, double x, double top, double width, double height,
                                          const std::string& caption, double captionWidth,
                                          const std::shared_ptr<ui::TextField>& field) {
    auto bar = ui::View::create(ui::Rect(x, top, width, height));
    bar->setBackgroundColor(account_frame::payBandColour());
    parent.addSubview(bar);
    // An empty caption adds no label, and the field does not move into the free space.
    if (!caption.empty()) {
        auto label = ui::Label::create(ui::Rect(0, 0, captionWidth, height));
        label->setText(caption);
        label->setFont(ui::Font::systemFontOfSize(16));
        label->setTextColor(ui::Color::whiteColor());
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        bar->addSubview(label);
    }
    // Colours and font set earlier by the caller are overwritten; the frame is left as it came.
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setFont(ui::Font::systemFontOfSize(16));
    field->setTextColor(ui::Color::blackColor());
    bar->addSubview(field);
    return bar;
}

}  // namespace question_reset
