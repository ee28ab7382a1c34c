#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/internal/ClassRegistry.h"

namespace ui {
class TableViewCell;
}

namespace render::detail {

// Labels, image views, buttons, alerts, table cells (their separators),
// text fields, text views and navigation bars (their background image).
void addBuiltinDrawers(ClassRegistry<Drawer>& registry);

// A cell's accessory mark (disclosure chevron, info button, check mark),
// drawn after the cell's subviews so a background view does not hide it.
// An accessory view is a subview of its own and needs nothing here.
void drawCellAccessory(ui::TableViewCell& cell, DrawContext& c);

}  // namespace render::detail
