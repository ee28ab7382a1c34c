#pragma once

// Registers the weibo circle "WeiBoQuanViewController" (no properties) in
// the kit's screen table; the home modules "weiboquan" and "weibo" open it.
// Also the post composer "CommentAndForwardViewController" ("weiBoSendtype":
// 0 comment, 1 forward; "weiBoId": the post; "content": the text it starts
// with, which also titles it by its mode), which a post's page opens.
void registerWeiboScreens();
