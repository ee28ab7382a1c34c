#pragma once

#include <string>

#include "app/network/DicElement.h"
#include "app/network/ModelFields.h"

// One question of the user help: filled key by key from a reply dictionary
// ("faqId", "title", "content"; a missing or null value is the empty text).
// The content is HTML with its markup written as entities.
class FAQModel : public ModelClass<FAQModel, DicElement> {
public:
    std::string faqId;
    std::string title;
    std::string content;

    static void describeFields(ModelFieldList<FAQModel>& f) {
        f.field("faqId", &FAQModel::faqId);
        f.field("title", &FAQModel::title);
        f.field("content", &FAQModel::content);
    }
};
