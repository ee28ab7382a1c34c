#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/internal/ClassRegistry.h"

namespace render::detail {

// Labels, image views, buttons and alerts: the classes ui has now.
void addBuiltinDrawers(ClassRegistry<Drawer>& registry);

}  // namespace render::detail
