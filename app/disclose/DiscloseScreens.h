#pragma once

// Adds the tip-off community's screens that others open by class name to
// the kit's screen table: "DiscloseMainViewController", the screen the home
// page opens for the module "disclose".
void registerDiscloseScreens();
