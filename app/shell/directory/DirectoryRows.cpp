#include "app/shell/directory/DirectoryRows.h"

#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace directory {

std::string textOf(const base::Value& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (value == nullptr || value->isNull()) return {};
    return value->description();
}

std::string plainText(const base::Value& record, std::string_view key) {
    const base::Value* value = record.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

base::Array rowsOf(const base::Value& reply) {
    const base::Array* rows = reply.findArray("data");
    return rows ? *rows : base::Array();
}

std::shared_ptr<ui::ImageView> logoView(const base::Value& record, const ui::Rect& frame,
                                        LogoPlaceholder placeholder) {
    auto logo = ui::ImageView::create(frame);
    logo->setName("logo");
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
