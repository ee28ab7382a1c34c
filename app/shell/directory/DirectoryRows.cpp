/*
 * Reads the directory's replies leniently and builds the views its screens share. A reply passes
 * through rowsOf, each row through recordOf, and the texts through textOf or plainText, so missing
 * or wrongly typed data ends as empty rows or texts and no caller has to check for null.
 */
#include "app/shell/directory/DirectoryRows.h"

#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace directory {

const base::Dictionary& recordOf(const base::Value& row) {
    // Static because a reference is returned: a local empty record would be gone before the caller
    // read it.
    static const base::Dictionary kNoRecord;
    const base::Dictionary* record = row.asDictionary();
    return record ? *record : kNoRecord;
}

std::string textOf(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (value == nullptr || value->isNull()) return {};
    // Numbers become text here: a "tell" of 12345 sent as a number gives "12345", where plainText
    // would give "".
    return value->description();
}

std::string textOf(const base::Value& record, std::string_view key) { return textOf(recordOf(record), key); }

std::string plainText(const base::Dictionary& record, std::string_view key) {
    const std::string* text = record.findString(key);
    return text ? *text : std::string();
}

std::string plainText(const base::Value& record, std::string_view key) { return plainText(recordOf(record), key); }

base::Array rowsOf(const base::Value& reply) {
    const base::Array* rows = reply.findArray("data");
    return rows ? *rows : base::Array();
}

std::shared_ptr<ui::ImageView> logoView(const base::Dictionary& record, const ui::Rect& frame,
                                        LogoPlaceholder placeholder) {
    auto logo = ui::ImageView::create(frame);
    logo->setName("logo");
    // An address that is missing or no text is passed on as "".
    sdk::setImageWithURL(logo, plainText(record, "logo"),
                         placeholder == LogoPlaceholder::House ? ui::Image::imageNamed("default_174_130.png") : nullptr);
    return logo;
}

void useDetailBar(ui::ImageView& bar, ui::Button& back) {
    bar.setImage(ui::Image::imageNamed(kDetailBar));
    back.setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back.setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
}

std::shared_ptr<ui::ImageView> pictureView(const char* name, const ui::Rect& frame) {
    auto picture = ui::ImageView::create(frame);
    picture->setImage(ui::Image::imageNamed(name));
    return picture;
}

}  // namespace directory
