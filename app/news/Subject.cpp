/*
 * Fills a news topic from a reply: a dictionary under "image" becomes a picture record, and plain
 * values go through setValue under their own key.
 */
#include "app/news/Subject.h"

void Subject::describeFields(ModelFieldList<Subject>& f) {
    f.field("subjectId", &Subject::subjectId)
        .field("title", &Subject::title)
        .field("rows", &Subject::rows)
        .field("index", &Subject::index)
        .field("snId", &Subject::snId)
        .field("link", &Subject::link);
}

void Subject::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) {
        if (value.isDictionary() && key.find("image") != std::string::npos) {
            if (key == "image") image_Image = DicElement::elementWithDic<ImageShow>(&value);
        } else {
            // A null is passed on as an empty text.
            setValue(value.isNull() ? base::Value("") : value, key);
        }
    }
}
