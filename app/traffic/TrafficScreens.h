#pragma once

// Adds the traffic services' screens that others open by class name to the
// kit's screen table: "QVIIIegalViewController", the violation query form
// the home page opens for the module "violate".
void registerTrafficScreens();
