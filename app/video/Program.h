#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "app/news/ImageShow.h"

// A programme teaser, the record the news rows' programme view shows: the
// column and broadcast it leads to and its picture. Filled key by key from
// a reply dictionary (the keys are the field names); a dictionary under
// "image" becomes the picture record.
class Program : public ModelClass<Program, DicElement> {
public:
    std::optional<std::string> src;
    std::optional<std::string> columnId;
    std::optional<std::string> programScheduleId;
    std::shared_ptr<ImageShow> image;

    static void describeFields(ModelFieldList<Program>& f);
};
