#pragma once

// The look the cashier's screens give the house title bar: white, the title
// in the cashier's blue, the blue back arrow of "LMPayResources.bundle" and
// the bundle's one-point line along the bar's bottom edge.

#include <string>

#include "app/kit/frame/QVTitleBarView.h"

namespace lmpay {

void styleTitleBar(QVTitleBarView& bar, const std::string& title);

}  // namespace lmpay
