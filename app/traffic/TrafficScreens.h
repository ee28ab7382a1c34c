#pragma once

// Adds the traffic services' screens that others open by class name to the
// kit's screen table: "QVIIIegalViewController", the violation query form
// the home page opens for the module "violate", and
// "TrafficTabBarViewController", the smart-traffic module the home page
// opens for the module "zhjt", with its pages "NorvektTrafficMainViewController"
// and "ScreeningMainViewController" and the more menu's
// "SittingTopicViewController"; and the road-report screens the smart-traffic
// screens open: "TrafficListDetailViewController" ("trafficID", "PopId" "1"
// when presented), "TrafficRoutListViewController" ("streetId",
// "streetName", "collectArray") and "TrafficMyTopicController"; the violation
// menu "WeiZhangMainViewController" (opened by name only) and the accident
// help menu "AccidentHelpViewController"; and the interface file
// "AccidentFourView" of the accident confirmation page; the sending
// screens "TrafficDiscloseViewController" (the road report) and
// "Traffic_Replay_ViewController" ("currentTrafficId"), which is also the
// report detail's reply screen; and the module's page 2
// "AccidentMainViewController" (the minor-accident self-handling) with the
// interface files "AccidentThreeView" and "AccidentIMGView".
// The accident help's "AccidentScrollController" (the guide pages) and
// "AccidentInsuranceController" (the claims centres), and the map detail
// "TrafficMapViewController" ("latitude", "longitude").
// The parking finder's destination search "AddressSearchViewController"
// and its location help page "QVBVHelpViewController".
// The parking finder "VideoMonitoringMainViewController".
void registerTrafficScreens();
