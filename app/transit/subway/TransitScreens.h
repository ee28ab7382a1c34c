#pragma once

// Registers the makers of the transit screens that others open by name.
// It lives in the topmost transit library, which links the lower ones.
void registerTransitScreens();
