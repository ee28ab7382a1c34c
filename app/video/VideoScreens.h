#pragma once

// The video screens other libraries open by class name through the kit's
// screen table:
// - "PZLiveMainViewController": the live channel lists (no properties);
// - "DianBoMainViewController": the on-demand channels (no properties);
// - "MPMoviePlayerNewViewController": the full-screen player; "contentURL"
//   (text; without it the screen is made with init, to play through without
//   showing it), "liveBool" (bool), "controlStyle" (the movie player's, an
//   integer);
// - "NewMoviePlayerController": "url" (text); the screen is made and
//   started, ready to be presented;
// - "VekTaCuteMovieViewControllerViewController": "bNeedFullScreen" (bool);
// - "VideoNewsViewController": the video tab of the news section (no
//   properties);
// - "VideoNewsDetailViewController": the item as "currentVideoNews" (a
//   dictionary of "newsId", "title", "link"), as "videoNews" (the record or
//   such a dictionary), or as the properties themselves ("newsId", "title",
//   "src", "link"); the maker shows it;
// - "VideoNewsSearchViewController": the search over no channels.
void registerVideoScreens();
