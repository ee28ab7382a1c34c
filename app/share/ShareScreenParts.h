#pragma once

// Parts the sharing screens build alike.

#include <memory>

#include "platform/ui/views/Button.h"

// A button with a white title, its name and its tag, for a screen's
// btnPressed-style action by tag.
std::shared_ptr<ui::Button> makeTitledButton(const char* name, const ui::Rect& frame, const char* title, long tag);
