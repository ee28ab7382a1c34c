/*
 * Lays out a fixed form 320 points wide in code and serves it through the nib registry as if it
 * came from an interface file. Loading first makes sure the builder is registered, then asks the
 * registry for the page by name. The builder creates the page and calls two helpers, which add
 * each control to it and return the control, so that the builder can store it as an outlet.
 */
#include "app/traffic/accident/AccidentThreeView.h"

#include "app/traffic/client/RankingPostData.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kThreeWidth = 320;
constexpr double kThreeRowHeight = 40;
constexpr double kThreeFirstRow = 60;
constexpr double kThreeRowGap = 50;

// Adds one row, a caption and its text field, and returns the field for the builder to keep. Rows
// count from 0.
std::shared_ptr<ui::TextField> threeField(ui::View& page, int row, const std::string& caption,
                                          const std::string& placeholder, const char* name, bool plate) {
    // Rows start 50 apart and are 40 high, which leaves 10 between them: row 0 is at y = 60, row 3
    // at y = 210.
    const double y = kThreeFirstRow + row * kThreeRowGap;
    auto title = ui::Label::create(ui::Rect(10, y, 90, kThreeRowHeight));
    title->setText(caption);
    title->setFont(ui::Font::systemFontOfSize(15));
    page.addSubview(title);
    double x = 100;
    if (plate) {
        // The service city's prefix stands before the five characters typed.
        auto prefix = ui::Label::create(ui::Rect(x, y, 36, kThreeRowHeight));
        // Read once while the page is built, so a later change of the city setting doesn't reach a
        // page that already exists. The submission reads the prefix again for itself.
        prefix->setText(RankingPostData::platePrefix());
        prefix->setFont(ui::Font::systemFontOfSize(15));
        page.addSubview(prefix);
        // Moves the field past the prefix label. The width below shrinks by the same amount, so
        // both kinds of field end at x = 310: a plate field runs from 136 for 174, a phone field
        // from 100 for 210.
        x += 36;
    }
    auto field = ui::TextField::create(ui::Rect(x, y + 4, kThreeWidth - 10 - x, kThreeRowHeight - 8));
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBackgroundColor(ui::Color::whiteColor());
    page.addSubview(field);
    return field;
}

std::shared_ptr<ui::Button> threeButton(ui::View& page, double x, const char* title, const char* name,
                                        const char* normal, const char* highlighted) {
    // Both buttons share the line where a fifth row would start, plus 20: 60 + 4 * 50 + 20 = 280.
    // With x = 10 and x = 170 and a width of 135 they stay 25 apart.
    auto button = ui::Button::create(ui::Rect(x, kThreeFirstRow + 4 * kThreeRowGap + 20, 135, 50));
    button->setName(name);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(normal), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
    page.addSubview(button);
    return button;
}

}  // namespace

// Builds the page of the interface file; a friend, so it fills the outlets.
struct AccidentThreeViewBuilder {
    // The owner is ignored: no delegate or button action is connected here, so whoever loads the
    // page has to do that.
    static std::vector<std::shared_ptr<ui::View>> build(ui::Responder*) {
        auto page = AccidentThreeView::create(ui::Rect(0, 0, kThreeWidth, 480));
        auto heading = ui::Label::create(ui::Rect(10, 15, 300, 30));
        heading->setText("第三步：填写双方信息");
        heading->setFont(ui::Font::boldSystemFontOfSize(17));
        page->addSubview(heading);
        page->fields_[0] = threeField(*page, 0, "甲方车牌：", "车牌号后五位", "field1", true);
        page->fields_[1] = threeField(*page, 1, "甲方手机：", "11位手机号码", "field2", false);
        page->fields_[2] = threeField(*page, 2, "乙方车牌：", "车牌号后五位", "field3", true);
        page->fields_[3] = threeField(*page, 3, "乙方手机：", "11位手机号码", "field4", false);
        page->popBTN_ = threeButton(*page, 10, "上一步", "popBTN", "Traffic_Accident_Main_BTN2.png",
                                    "Traffic_Accident_Main_BTN2ON.png");
        page->sureBTN_ = threeButton(*page, 170, "下一步", "sureBTN", "Traffic_Accident_Main_BTN1.png",
                                     "Traffic_Accident_Main_BTN1ON.png");
        return {page};
    }
};

std::shared_ptr<AccidentThreeView> AccidentThreeView::create(const ui::Rect& frame) {
    // A page made this way has null outlets; only the builder fills the fields and buttons.
    return adopt(new AccidentThreeView(frame));
}

void AccidentThreeView::registerInterfaceFile() {
    // The check makes repeated calls harmless, which matters because every load calls this method.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName, &AccidentThreeViewBuilder::build);
    }
}

std::shared_ptr<AccidentThreeView> AccidentThreeView::loadFromInterfaceFile(ui::Responder* owner) {
    registerInterfaceFile();
    return ui::NibRegistry::loadFirst<AccidentThreeView>(kInterfaceFileName, owner);
}
