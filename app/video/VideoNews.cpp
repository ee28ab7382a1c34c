/*
 * Carries a video news item between reply keys, its members and the keyed archive. Two tables pair
 * each text key with a member pointer, and describeFields, encodeWithCoder and initWithCoder walk
 * both with relationVedio in between, so a text added to a table joins all three. modifiedDate is
 * named in describeFields alone, so an item read from an archive comes back without it. The
 * unarchiver builds records through a maker that has to be registered before decoding.
 */
#include "app/video/VideoNews.h"

#include <utility>
#include <vector>

namespace {

using TextField = std::optional<std::string> VideoNews::*;

// The archived text fields in their stored order; relationVedio goes
// between "author" and "date".
const std::vector<std::pair<const char*, TextField>>& textsBeforeRelation() {
    static const std::vector<std::pair<const char*, TextField>> fields = {
        {"newsId", &VideoNews::newsId},
        {"title", &VideoNews::title},
        {"summary", &VideoNews::summary},
        {"content", &VideoNews::content},
        {"videoIphoneURL", &VideoNews::videoIphoneURL},
        {"imageIphoneHorizontal", &VideoNews::imageIphoneHorizontal},
        {"imageIphoneVertical", &VideoNews::imageIphoneVertical},
        {"ImageRecIphone", &VideoNews::ImageRecIphone},
        {"VedioDetailImage", &VideoNews::VedioDetailImage},
        {"shareurl", &VideoNews::shareurl},
        {"src", &VideoNews::src},
        {"vedioTimeSP", &VideoNews::vedioTimeSP},
        {"source", &VideoNews::source},
        {"author", &VideoNews::author},
    };
    return fields;
}

const std::vector<std::pair<const char*, TextField>>& textsAfterRelation() {
    static const std::vector<std::pair<const char*, TextField>> fields = {
        {"date", &VideoNews::date},
        {"commentnum", &VideoNews::commentnum},
        {"channelId", &VideoNews::channelId},
        {"userID", &VideoNews::userID},
        {"link", &VideoNews::link},
    };
    return fields;
}

// A missing text becomes a null value while an empty one stays a text, so unboxed can tell them
// apart.
base::Value boxed(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

// A value of another type, such as a number, counts as missing and is not converted to text.
std::optional<std::string> unboxed(const base::Value& value) {
    if (const std::string* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

void VideoNews::describeFields(ModelFieldList<VideoNews>& f) {
    for (const auto& [key, member] : textsBeforeRelation()) f.field(key, member);
    f.field("relationVedio", &VideoNews::relationVedio);
    for (const auto& [key, member] : textsAfterRelation()) f.field(key, member);
    f.field("modifiedDate", &VideoNews::modifiedDate);
}

void VideoNews::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    for (const auto& [key, member] : textsBeforeRelation()) coder.encodeObject(boxed(this->*member), key);
    coder.encodeObject(relationVedio, "relationVedio");
    for (const auto& [key, member] : textsAfterRelation()) coder.encodeObject(boxed(this->*member), key);
}

void VideoNews::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    for (const auto& [key, member] : textsBeforeRelation()) this->*member = unboxed(coder.decodeObjectForKey(key));
    // Taken as it was stored, without unboxed, because this field is a value of its own and not a
    // text.
    relationVedio = coder.decodeObjectForKey("relationVedio");
    for (const auto& [key, member] : textsAfterRelation()) this->*member = unboxed(coder.decodeObjectForKey(key));
}

void VideoNews::registerForArchiving() {
    // The initialiser of a static runs once, so the call in each constructor costs next to nothing
    // after the first. The maker constructs a VideoNews too and so comes back here, but by the
    // time an archive is decoded the flag is set.
    static const bool registered = [] {
        fnd::ArchivableClasses::registerClass("VideoNews", [](const fnd::KeyedUnarchiver& coder) {
            auto made = std::make_shared<VideoNews>();
            made->initWithCoder(coder);
            return std::static_pointer_cast<base::Object>(made);
        });
        return true;
    }();
    (void)registered;
}
