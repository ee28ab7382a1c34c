#pragma once

// What the electricity and the water outlet screens' tests both read: the
// forms of the outlet requests the backend saw, and the screen's message.

#include <memory>
#include <string>
#include <vector>

#include "app/utilities/electricity/outlets/PaymentOutletsViewController.h"
#include "backend/RecordedRequest.h"
#include "platform/base/Value.h"
#include "platform/ui/views/Label.h"

namespace outlet_test {

// Each request's form as name → value.
inline std::vector<base::Dictionary> formsOf(const std::vector<backend::RecordedRequest>& requests) {
    std::vector<base::Dictionary> forms;
    for (const auto& request : requests) {
        base::Dictionary form;
        for (const auto& [name, value] : request.formPairs()) form.set(name, base::Value(value));
        forms.push_back(std::move(form));
    }
    return forms;
}

// The message label's text, or null when none shows.
inline const std::string* messageText(ui::ViewController& screen) {
    auto label = std::dynamic_pointer_cast<ui::Label>(
        screen.view()->viewWithTag(PaymentOutletsViewController::kMessageLabelTag));
    return label ? &label->text() : nullptr;
}

}  // namespace outlet_test
