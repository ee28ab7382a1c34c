#include "app/utilities/electricity/ElectricityScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"

namespace {

template <class Screen>
ScreenTable::Maker accountScreenMaker() {
    return [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
        auto screen = Screen::create();
        if (const std::string* number = properties.findString("userNumber")) screen->setUserNumber(*number);
        return screen;
    };
}

}  // namespace

void registerElectricityScreens() {
    ScreenTable::registerMaker(QianfeiMingxiViewController::kClassName, accountScreenMaker<QianfeiMingxiViewController>());
    ScreenTable::registerMaker(JiaofeiJiluViewController::kClassName, accountScreenMaker<JiaofeiJiluViewController>());
}
