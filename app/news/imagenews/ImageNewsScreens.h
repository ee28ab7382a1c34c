#pragma once

// Puts the image news screens into the kit's screen table:
//   "ImageNews"               the news section's picture grid
//   "ImageGelleryController"  an item's gallery (the root of a navigation
//                             stack with a hidden bar), as the news lists open it
//                             ({"newsID", "title", "imageURL", "link",
//                             "shareLink", "pics"}: the pictures when
//                             known, else the link's list) or as the home
//                             page's adverts do ({"imageNews": {"newsId",
//                             "title", "link"}}); an item with an id only
//                             is asked for by its id

void registerImageNewsScreens();
