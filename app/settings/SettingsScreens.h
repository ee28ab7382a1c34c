#pragma once

// Registers the screens of the settings library that others open by class
// name:
//   "SettingViewController"              ("diffFirst": the user centre's
//                                          first-run value)
//   "PrivatesInfoSettingViewController"  (the private notices; nothing
//                                          opens it but its name)
void registerSettingsScreens();
