/*
 * Makes the two header looks as plain values: the back-arrow one starts from the account frame's
 * house look and changes only colour and font, the close-button one is written out in full.
 */
#include "app/payment/recharge/RechargeLook.h"

#include "app/kit/frame/FrameMetrics.h"

namespace recharge_look {

account_frame::ExtendedBarLook backArrowHeader(const ui::Font& titleFont) {
    auto look = account_frame::houseExtendedBarLook();
    look.barColour = kit::skyBlue();
    look.titleFont = titleFont;
    return look;
}

account_frame::ExtendedBarLook closeButtonHeader() {
    return account_frame::ExtendedBarLook{kit::skyBlue(), ui::Font::boldSystemFontOfSize(20), ui::Rect(0, 0, 50, 50),
                                          "User_CloseButton_Image.png", "User_CloseButton_ImageON.png"};
}

}  // namespace recharge_look
