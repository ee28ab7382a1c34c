#pragma once

// The fourth page of the minor-accident self-handling flow: the
// confirmation page with the six accident photos, both parties' plates and
// phone numbers and the accident address, and the submit (sureBTN) and back
// (popBTN) buttons. It is a holder of parts: the interface file
// "AccidentFourView" builds it with its parts (registerInterfaceFile), the
// flow's main screen loads it, fills the parts and connects the buttons.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class Responder;
class ImageView;
class Label;
}  // namespace ui

class AccidentFourView : public ui::ScrollView {
public:
    static constexpr const char* kInterfaceFileName = "AccidentFourView";
    static constexpr std::size_t kPhotoCount = 6;

    // initWithFrame: — adds nothing.
    static std::shared_ptr<AccidentFourView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "AccidentFourView"; }

    // Adds the interface file's builder (once).
    static void registerInterfaceFile();
    // The page as the interface file builds it, loaded with `owner` as the
    // file's owner (the flow's main screen).
    static std::shared_ptr<AccidentFourView> loadFromInterfaceFile(ui::Responder* owner = nullptr);

    // The documents file of photo `index` (0 to 5): "11", "22", … "66".
    static std::string photoFileName(std::size_t index);
    // Shows the photos the flow saved in the documents folder: each of the
    // six that exists and reads as a picture, the others hidden.
    void showSavedPhotos();

    // The parts (retained outlets, filled by the interface file).
    const std::shared_ptr<ui::ImageView>& fourIMG(std::size_t index) const { return photos_.at(index); }
    const std::shared_ptr<ui::ImageView>& fourIMG1() const { return photos_[0]; }
    const std::shared_ptr<ui::ImageView>& fourIMG2() const { return photos_[1]; }
    const std::shared_ptr<ui::ImageView>& fourIMG3() const { return photos_[2]; }
    const std::shared_ptr<ui::ImageView>& fourIMG4() const { return photos_[3]; }
    const std::shared_ptr<ui::ImageView>& fourIMG5() const { return photos_[4]; }
    const std::shared_ptr<ui::ImageView>& fourIMG6() const { return photos_[5]; }
    const std::shared_ptr<ui::Label>& fourLabel1() const { return fourLabel1_; }
    const std::shared_ptr<ui::Label>& fourLabel2() const { return fourLabel2_; }
    const std::shared_ptr<ui::Label>& fourLabel3() const { return fourLabel3_; }
    const std::shared_ptr<ui::Label>& fourLabel4() const { return fourLabel4_; }
    const std::shared_ptr<ui::Label>& fourAddressLabel() const { return fourAddressLabel_; }
    const std::shared_ptr<ui::Button>& sureBTN() const { return sureBTN_; }
    const std::shared_ptr<ui::Button>& popBTN() const { return popBTN_; }

protected:
    explicit AccidentFourView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    friend struct AccidentFourViewBuilder;

    std::array<std::shared_ptr<ui::ImageView>, kPhotoCount> photos_;
    std::shared_ptr<ui::Label> fourLabel1_;
    std::shared_ptr<ui::Label> fourLabel2_;
    std::shared_ptr<ui::Label> fourLabel3_;
    std::shared_ptr<ui::Label> fourLabel4_;
    std::shared_ptr<ui::Label> fourAddressLabel_;
    std::shared_ptr<ui::Button> sureBTN_;
    std::shared_ptr<ui::Button> popBTN_;
};
