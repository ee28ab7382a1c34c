#pragma once

// Step 3 of the minor-accident flow: both parties' plates (the five
// characters after the service city's prefix) and mobile numbers, with the
// back (popBTN) and next (sureBTN) buttons. The interface file
// "AccidentThreeView" builds it with its parts; the flow's main screen
// loads it, becomes the fields' delegate and connects the buttons.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class Responder;
class TextField;
}  // namespace ui

class AccidentThreeView : public ui::ScrollView {
public:
    static constexpr const char* kInterfaceFileName = "AccidentThreeView";

    static std::shared_ptr<AccidentThreeView> create(const ui::Rect& frame = {});
    std::string className() const override { return "AccidentThreeView"; }

    // Adds the interface file's builder (once).
    static void registerInterfaceFile();
    // The page as the interface file builds it, loaded with `owner` as the
    // file's owner (the flow's main screen).
    static std::shared_ptr<AccidentThreeView> loadFromInterfaceFile(ui::Responder* owner = nullptr);

    // field1 party A's plate, field2 A's mobile, field3 B's plate, field4
    // B's mobile (retained outlets).
    const std::shared_ptr<ui::TextField>& field1() const { return fields_[0]; }
    const std::shared_ptr<ui::TextField>& field2() const { return fields_[1]; }
    const std::shared_ptr<ui::TextField>& field3() const { return fields_[2]; }
    const std::shared_ptr<ui::TextField>& field4() const { return fields_[3]; }
    const std::array<std::shared_ptr<ui::TextField>, 4>& fields() const { return fields_; }
    const std::shared_ptr<ui::Button>& popBTN() const { return popBTN_; }
    const std::shared_ptr<ui::Button>& sureBTN() const { return sureBTN_; }

protected:
    explicit AccidentThreeView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    friend struct AccidentThreeViewBuilder;

    std::array<std::shared_ptr<ui::TextField>, 4> fields_;
    std::shared_ptr<ui::Button> popBTN_;
    std::shared_ptr<ui::Button> sureBTN_;
};
