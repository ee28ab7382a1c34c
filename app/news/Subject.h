#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "app/news/ImageShow.h"

// One special topic of the news, with its list picture.
class Subject : public ModelClass<Subject, DicElement> {
public:
    std::optional<std::string> subjectId;
    std::optional<std::string> title;
    std::shared_ptr<ImageShow> image_Image;
    std::shared_ptr<ImageShow> bigImage_Image;
    std::int64_t rows = 0;
    std::int64_t index = 0;
    std::optional<std::string> snId;
    std::optional<std::string> link;

    static void describeFields(ModelFieldList<Subject>& f);
    // A dictionary under "image" becomes image_Image.
    void fillFromReply(const base::Dictionary& reply) override;

    bool isBigSubject() const { return rows > 1; }
};
