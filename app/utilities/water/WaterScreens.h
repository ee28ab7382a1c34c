#pragma once

// Registers the water screens that others open by class name: the bill
// query "ShuiWuSearchViewController", the payment outlets
// "ShuiWuNotilViewController", the information "ShuiWuInforViewController"
// and its news page "ShuiWuInforDetailViewController", the news tabs
// "QVShuiWuNewsListViewController", the menus "SuiWuMainViewController" and
// "QVShuiWuMainViewController", the notice page "ShuiWuWebViewController"
// and the notices "WaterQualityViewController" and
// "ElectricQualityViewController", and the electricity information
// "DianliInforViewController".
void registerWaterScreens();
