#pragma once

#include <memory>
#include <string>

#include "app/kit/lists/VekTaNGridViewCell.h"
#include "platform/ui/nib/NibRegistry.h"

// The cell of the picture-news grid: the kit's grid cell with its picture
// over its title, both from the interface file "ImageListCell" (the cell's
// reuse identifier). It keeps no state of its own.
class ImageListCell : public VekTaNGridViewCell, public ui::NibAwakable {
public:
    static constexpr const char* kClassName = "ImageListCell";
    static constexpr double kWidth = 145;
    static constexpr double kHeight = 120;

    // initWithFrame: the cell, then setupInterner.
    static std::shared_ptr<ImageListCell> initWithFrame(const ui::Rect& frame = {});
    std::string className() const override { return kClassName; }

    // A cell from the interface file (registered on first use).
    static std::shared_ptr<ImageListCell> cell();
    static void registerInterfaceFileIfNeeded();

    void awakeFromNib() override { setupInterner(); }
    // Room for extra set-up when made and when loaded; nothing so far.
    void setupInterner() {}

protected:
    using VekTaNGridViewCell::VekTaNGridViewCell;
    void didCreate() override;
};
