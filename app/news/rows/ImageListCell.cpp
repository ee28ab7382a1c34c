/*
 * Registers a builder under the cell's class name that makes the picture and title views by hand,
 * and hands out cells through it. The cell() entry point makes sure the builder is registered
 * before asking the grid kit for a cell, so callers need no set-up of their own.
 */
#include "app/news/rows/ImageListCell.h"

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The interface file: the picture fills the cell above a one-line title.
std::vector<std::shared_ptr<ui::View>> buildImageListCell(ui::Responder*) {
    auto cell = ImageListCell::initWithFrame(ui::Rect(0, 0, ImageListCell::kWidth, ImageListCell::kHeight));
    // The parts share the 120-point height: the picture ends at 96, the title runs from 98 to 118,
    // and 2 points stay free below.
    auto picture = ui::ImageView::create(ui::Rect(0, 0, ImageListCell::kWidth, 96));
    picture->setName("imageView");
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can draw past the frame, and without clipping the picture would run into the
    // title.
    picture->setClipsToBounds(true);
    cell->addSubview(picture);
    cell->setImageView(picture);
    auto title = ui::Label::create(ui::Rect(4, 98, ImageListCell::kWidth - 8, 20));
    title->setName("textLabel");
    title->setFont(ui::Font::systemFontOfSize(13));
    title->setBackgroundColor(ui::Color::clearColor());
    title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    cell->addSubview(title);
    cell->setTextLabel(title);
    return {cell};
}

}  // namespace

std::shared_ptr<ImageListCell> ImageListCell::initWithFrame(const ui::Rect& frame) {
    return adopt(new ImageListCell(frame));
}

void ImageListCell::didCreate() {
    VekTaNGridViewCell::didCreate();
    setupInterner();
}

void ImageListCell::registerInterfaceFileIfNeeded() {
    if (!ui::NibRegistry::contains(kClassName)) ui::NibRegistry::add(kClassName, buildImageListCell);
}

std::shared_ptr<ImageListCell> ImageListCell::cell() {
    registerInterfaceFileIfNeeded();
    return VekTaNGridBaseCell::cell<ImageListCell>();
}
