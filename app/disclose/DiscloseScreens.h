#pragma once

// Adds the tip-off community's screens that others open by class name to
// the kit's screen table:
//   DiscloseMainViewController         the community, for the module "disclose"
//   Disclose_ListDetailViewController  one tip-off: "discloseId" (text), and
//                                      from the list its record under
//                                      "detailCellModel"; without an id the
//                                      screen shows "参数错误"
void registerDiscloseScreens();
