#include "app/utilities/City.h"

#include "platform/base/Format.h"

City::City() : coord(defaultCoordinate()), useDefaultInfo(true) {}

void Weather::setCode(std::optional<std::string> code) {
    if (code == code_) return;
    code_ = std::move(code);
    if (!code_) {
        imageSrc.reset();
        return;
    }
    imageSrc = base::format("/a/i/us/we/52/%d.gif", base::Value(*code_).intValue());
}
