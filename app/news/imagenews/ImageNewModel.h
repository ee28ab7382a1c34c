#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

// One picture item: an image news item of the picture grid (its id, title,
// list picture and the address of its picture list) or one picture of a
// gallery (its caption as `title`, its full picture, its thumbnail when
// known). Archived under the keys of its fields.
class ImageNewModel : public base::Object, public fnd::Coding, public std::enable_shared_from_this<ImageNewModel> {
public:
    static std::shared_ptr<ImageNewModel> create() { return std::make_shared<ImageNewModel>(); }
    std::string className() const override { return "ImageNewModel"; }

    std::string newsID;
    std::string title;
    std::string imageURL;
    std::string thumbURL;
    std::string link;

    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    static void registerArchivable();
    // A text the archive holds under the key; "" when it holds none.
    static std::string decodedText(const fnd::KeyedUnarchiver& coder, std::string_view key);
    // A reply field's text form, or "" when it is missing or null: how the
    // picture lists and galleries read every field they keep.
    static std::string textOrEmpty(const base::Value* value);
    // A field shown or loaded as it is (a title, a caption, an address):
    // the text, or "" when it is missing or no text (a number, list, object
    // or null), so its digits or JSON never show.
    static std::string plainTextOrEmpty(const base::Value* value);
};
