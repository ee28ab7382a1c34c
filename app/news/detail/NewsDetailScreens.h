#pragma once

// Puts the news item page, the advert page, the comment list, the report
// screen, the rich-media page, recommended reading, the favourites timeline
// and the comment editor into the kit's screen table under their class names:
//   "NewsDetailViewController"   {"newsList" (News records) and "index"} or
//                                {"news": a News record, or a dictionary of
//                                "newsId", "title", "link"}; "isHuodong",
//                                "newType", "shareLink", "isComUserCenter"
//   "AdDetailViewController"     {"ad": an Advertising record, or a
//                                dictionary with "linkUrl"}
//   "InforCommentViewController" {"superType", "superTypeId", "superId",
//                                "commentTitle", "isHuodong"}
//   "QVJubaoViewController"      {"ID", "commentModule", "commentSource"}
//   "RichTextNewsViewController" {"news": a News record, or a dictionary of
//                                "newsId", "title"} or those two at the top
//   "RecommendReading", "CollectingTimesTamp"  nothing
//   "CommentReplyViewController" {"news" as above, "order" (the comment
//                                answered; 0 or none: a new one),
//                                "bCalledFromOther"}
void registerNewsDetailScreens();
