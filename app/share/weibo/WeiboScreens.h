#pragma once

// Registers the weibo circle "WeiBoQuanViewController" (no properties) in
// the kit's screen table; the home modules "weiboquan" and "weibo" open it.
void registerWeiboScreens();
