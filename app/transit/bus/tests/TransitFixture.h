#pragma once

// The fixture of the transit screens' tests: the kit's backend screen
// fixture with the screens' artwork, the keyboard put away between tests,
// the JSON bodies of the requests and a label finder.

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

// The shipped back arrow, and the other pictures as plain shapes.
inline void writeTransitArtwork(const std::string& folder) {
    std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/Public-BackBtn@2x.png",
                               folder + "/Public-BackBtn@2x.png");
    kit_test::writeArtwork(folder, {
                                       {"seach", 18, 18, ui::Color::grey255(180)},
                                       {"bus", 23, 32, ui::Color::rgb255(88, 120, 201)},
                                       {"bus_search", 18, 18, ui::Color::rgb255(88, 120, 201)},
                                       {"twoDirect", 27, 18, ui::Color::grey255(170)},
                                       {"地铁_03", 31, 31, ui::Color::rgb255(220, 60, 60)},
                                       {"地铁_06", 31, 31, ui::Color::rgb255(60, 160, 60)},
                                       {"地铁_08", 31, 31, ui::Color::rgb255(230, 170, 40)},
                                       {"地铁_10", 31, 31, ui::Color::rgb255(60, 90, 200)},
                                   });
}

class TransitTest : public kit_test::BackendScreenTest {
protected:
    void writeArtwork(const std::string& folder) override { writeTransitArtwork(folder); }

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
