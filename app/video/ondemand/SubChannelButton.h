#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/Button.h"

// A sub-channel button of the on-demand channels: it keeps the list address
// of its own sub-channel.
class SubChannelButton : public ui::Button {
public:
    static std::shared_ptr<SubChannelButton> create(const ui::Rect& frame, std::string listUrl) {
        auto button = adopt(new SubChannelButton(frame));
        button->listUrl_ = std::move(listUrl);
        return button;
    }
    const std::string& listUrl() const { return listUrl_; }

protected:
    explicit SubChannelButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

private:
    std::string listUrl_;
};
