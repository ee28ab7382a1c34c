#pragma once

// Puts the news item page, the advert page, the comment list and the report
// screen into the kit's screen table under their class names:
//   "NewsDetailViewController"   {"newsList" (News records) and "index"} or
//                                {"news": a News record, or a dictionary of
//                                "newsId", "title", "link"}; "isHuodong",
//                                "newType", "shareLink", "isComUserCenter"
//   "AdDetailViewController"     {"ad": an Advertising record, or a
//                                dictionary with "linkUrl"}
//   "InforCommentViewController" {"superType", "superTypeId", "superId",
//                                "commentTitle", "isHuodong"}
//   "QVJubaoViewController"      {"ID", "commentModule", "commentSource"}
void registerNewsDetailScreens();
