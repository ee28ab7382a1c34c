#pragma once

// Adds the household utilities' screens that others open by class name to
// the kit's screen table: "WeatherMainViewController", the weather screen
// the home page opens for the module "weather", and
// "QVPublicCauseViewController", the public utilities' screen it opens for
// the module "plus".
void registerUtilitiesScreens();
