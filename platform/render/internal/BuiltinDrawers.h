#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/internal/ClassRegistry.h"

namespace render::detail {

// Labels, image views, buttons, alerts, table cells (their separators),
// text fields and text views.
void addBuiltinDrawers(ClassRegistry<Drawer>& registry);

}  // namespace render::detail
