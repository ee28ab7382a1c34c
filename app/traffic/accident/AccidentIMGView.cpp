/*
 * Builds the photo preview in code and offers it to NibRegistry under the interface file's name.
 * loadFromInterfaceFile makes sure the builder is registered, then has the registry run it and
 * return the preview with its three outlets filled. A preview from create alone has no subviews
 * and null outlets until the setters are used.
 */
#include "app/traffic/accident/AccidentIMGView.h"

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

// Builds the preview of the interface file; a friend, so it fills the outlets.
struct AccidentIMGViewBuilder {
    static std::vector<std::shared_ptr<ui::View>> build(ui::Responder*) {
        auto preview = AccidentIMGView::create(ui::Rect(0, 0, 320, 480));
        // The photo takes y 84 to 324, clear of the close button, which ends at y 70, and of the
        // bar, which starts at 420. ScaleAspectFit shows the whole photo, with empty margins when
        // its shape is not 4 to 3.
        preview->backIMG_ = ui::ImageView::create(ui::Rect(0, 84, 320, 240));
        preview->backIMG_->setName("backIMG");
        preview->backIMG_->setContentMode(ui::ContentMode::ScaleAspectFit);
        preview->addSubview(preview->backIMG_);
        preview->downIMG_ = ui::ImageView::create(ui::Rect(0, 420, 320, 60));
        preview->downIMG_->setName("downIMG");
        preview->downIMG_->setBackgroundColor(ui::Color::rgb255(40, 40, 40));
        // The bar hosts the flow's buttons.
        preview->downIMG_->setUserInteractionEnabled(true);
        preview->addSubview(preview->downIMG_);
        preview->DismissBTN_ = ui::Button::create(ui::Rect(270, 30, 40, 40));
        preview->DismissBTN_->setName("DismissBTN");
        preview->DismissBTN_->setTitle(std::string("关闭"), ui::ControlState::Normal);
        preview->DismissBTN_->setTitleColor(ui::Color::darkGrayColor(), ui::ControlState::Normal);
        preview->addSubview(preview->DismissBTN_);
        return {preview};
    }
};

std::shared_ptr<AccidentIMGView> AccidentIMGView::create(const ui::Rect& frame) {
    return adopt(new AccidentIMGView(frame));
}

void AccidentIMGView::registerInterfaceFile() {
    // Keeps repeated loads from registering the builder again.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName, &AccidentIMGViewBuilder::build);
    }
}

std::shared_ptr<AccidentIMGView> AccidentIMGView::loadFromInterfaceFile(ui::Responder* owner) {
    registerInterfaceFile();
    return ui::NibRegistry::loadFirst<AccidentIMGView>(kInterfaceFileName, owner);
}
