#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "app/news/ImageShow.h"

// One advert placed among the items of a news list.
class Advertising : public ModelClass<Advertising, DicElement> {
public:
    std::optional<std::string> adId;
    std::optional<std::string> updatedDate;
    std::optional<std::string> caption;
    // Where a tap leads; an advert without it does nothing.
    std::optional<std::string> linkUrl;
    std::int64_t rows = 0;
    // The index at which it is inserted among a list's items.
    std::int64_t pos = 0;
    // Made from a dictionary under "image"; anything else leaves none.
    std::shared_ptr<ImageShow> image;

    static void describeFields(ModelFieldList<Advertising>& f);

    bool isBigAd() const { return rows > 1; }
};
