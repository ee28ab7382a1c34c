#pragma once

// The one label the violation screens draw their texts with: clear, 16 pt
// system font, in the given colour and alignment.

#include <memory>
#include <string>

#include "platform/ui/views/Label.h"

std::shared_ptr<ui::Label> violationLabel(const std::string& name, const ui::Rect& frame, const ui::Color& colour,
                                          ui::TextAlignment alignment, const std::string& text = {});

// Grey of that level on all three channels.
inline ui::Color violationGrey(int level) { return ui::Color::rgb255(level, level, level); }
