/*
 * Ties seven dictionary keys to an advert's fields, each key spelled exactly like the member that
 * takes its value.
 */
#include "app/news/Advertising.h"

void Advertising::describeFields(ModelFieldList<Advertising>& f) {
    f.field("adId", &Advertising::adId)
        .field("updatedDate", &Advertising::updatedDate)
        .field("caption", &Advertising::caption)
        .field("linkUrl", &Advertising::linkUrl)
        .field("rows", &Advertising::rows)
        .field("pos", &Advertising::pos)
        .field("image", &Advertising::image);
}
