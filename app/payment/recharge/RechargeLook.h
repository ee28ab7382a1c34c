#pragma once

#include "app/account/signin/AccountScreenFrame.h"

// The recharge screens' header: the account frame's bar over a view laid
// out under the status bar, in sky blue.
namespace recharge_look {

// With the back arrow at (0, 3, 50, 44), as the recharge screen and the
// confirmation have it, and the title in `titleFont`.
account_frame::ExtendedBarLook backArrowHeader(const ui::Font& titleFont);
// With the close button at (0, 0, 50, 50) and the title in bold, as the
// recharge history has it.
account_frame::ExtendedBarLook closeButtonHeader();

}  // namespace recharge_look
