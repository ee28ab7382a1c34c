#pragma once

// The fixture of the transit screens' tests: the kit's backend screen
// fixture over the application's own bundle and bar background, the keyboard
// put away between tests, the JSON bodies of the requests and a label finder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/tests/backend_screen_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Label.h"

namespace transit_test {

// The label of that name in a view tree, or null.
inline const ui::Label* labelNamed(const ui::View& root, const std::string& name) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&root); label && root.name() == name) return label;
    for (const auto& child : root.subviews()) {
        if (const auto* found = labelNamed(*child, name)) return found;
    }
    return nullptr;
}

class TransitTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    // A search field left editing keeps the keyboard up for the next test.
    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ui::Keyboard::shared().resetForTesting();
    }

    // The JSON bodies of the requests for a path, in order.
    std::vector<base::Value> bodiesFor(const std::string& path) const {
        std::vector<base::Value> bodies;
        for (const auto& request : requestsFor(path)) {
            bodies.push_back(base::json::parse(request.body).value_or(base::Value()));
        }
        return bodies;
    }
};

}  // namespace transit_test
