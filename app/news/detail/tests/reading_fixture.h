#pragma once

// The fixture of the rich-media page, recommended reading, favourites
// timeline and comment editor tests: the item page's fixture, with the
// screens these open by class name recorded (class and properties) instead
// of built, so a test reads what each tap asked for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "platform/ui/controllers/NavigationController.h"

namespace detail_test {

struct OpenedScreen {
    std::string className;
    base::Dictionary properties;
    std::shared_ptr<ui::ViewController> screen;
};

class ReadingTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        for (const char* name : {"NewsDetailViewController", "ImageGelleryController", "VideoNewsDetailViewController",
                                 "SubjectListViewController", "QVLiveDetailViewController",
                                 "SocialBandSettingViewController", "NewLoginViewController"}) {
            recordOpening(name);
        }
    }

    void recordOpening(const std::string& className) {
        ScreenTable::registerMaker(className, [this, className](const ScreenTable::Properties& properties) {
            auto screen = ui::ViewController::create();
            opened.push_back(OpenedScreen{className, properties, screen});
            return screen;
        });
    }

    // The screen the table makes for a class of this library, as its type.
    template <class Screen>
    static std::shared_ptr<Screen> makeNamed(const char* className, const base::Dictionary& properties = {}) {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className, properties));
        EXPECT_TRUE(screen) << className;
        return screen;
    }

    // The classes opened so far, in order.
    std::vector<std::string> openedClasses() const {
        std::vector<std::string> names;
        for (const auto& screen : opened) names.push_back(screen.className);
        return names;
    }

    // The root of a presented screen (the screen itself, or the root of a
    // navigation controller).
    static std::shared_ptr<ui::ViewController> rootOf(std::shared_ptr<ui::ViewController> screen) {
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
            return stack->viewControllers().empty() ? nullptr : stack->viewControllers().front();
        }
        return screen;
    }

    std::vector<OpenedScreen> opened;
};

}  // namespace detail_test
