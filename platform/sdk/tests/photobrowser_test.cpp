/*
 * Shows a photo browser, pages through it and hides it, checking the shown browser, the current
 * index and the logged events. The shown browser is global state, so the fixture hides whatever a
 * test leaves open.
 */
#include "platform/sdk/photobrowser/PhotoBrowser.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/ui/views/View.h"

namespace {

using sdk::PhotoBrowser;

class PhotoBrowserTest : public ::testing::Test {
protected:
    PhotoBrowserTest() { sdk::StandInLog::shared().clear(); }
    // A test that stops at a failed assertion never reaches its own hide(), and its browser would
    // still count as shown in the next test.
    ~PhotoBrowserTest() override {
        if (auto shown = PhotoBrowser::shownBrowser()) shown->hide();
    }

    std::shared_ptr<PhotoBrowser> browserOf(std::size_t count) {
        auto browser = PhotoBrowser::create();
        std::vector<sdk::BrowserPhoto> photos;
        for (std::size_t i = 0; i < count; ++i) photos.push_back({"http://p/" + std::to_string(i) + ".jpg", source});
        browser->setPhotos(std::move(photos));
        return browser;
    }

    // Photos refer to their source view weakly, so the fixture has to keep it alive.
    std::shared_ptr<ui::View> source = ui::View::create();
};

TEST_F(PhotoBrowserTest, shows_at_the_index_pages_within_the_photos_and_logs_what_it_shows) {
    auto browser = browserOf(3);
    browser->setCurrentPhotoIndex(1);
    browser->show();
    EXPECT_EQ(PhotoBrowser::shownBrowser(), browser);
    EXPECT_EQ(browser->photos()[0].sourceView.lock(), source);
    EXPECT_TRUE(browser->showNextPhoto());
    EXPECT_FALSE(browser->showNextPhoto());  // the last photo
    EXPECT_TRUE(browser->showPreviousPhoto());
    browser->hide();
    EXPECT_FALSE(PhotoBrowser::shownBrowser());

    const auto events = sdk::StandInLog::shared().events();
    // Show, next, previous and hide make four events. The refused step past the last photo logs
    // nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "show");
    EXPECT_EQ(events[0].details.find("index")->asInt(), 1);
    EXPECT_EQ(events[0].details.find("urls")->asArray()->size(), 3u);
    EXPECT_EQ(events[1].details.find("index")->asInt(), 2);
    EXPECT_EQ(events[2].details.find("index")->asInt(), 1);
    EXPECT_EQ(events[3].name, "hide");
}

TEST_F(PhotoBrowserTest, an_index_past_the_end_starts_at_the_last_photo_and_no_photos_show_nothing) {
    auto browser = browserOf(2);
    // Index 7 with two photos becomes 1, the last valid index, once the browser is shown.
    browser->setCurrentPhotoIndex(7);
    browser->show();
    EXPECT_EQ(browser->currentPhotoIndex(), 1u);
    browser->hide();

    browserOf(0)->show();
    EXPECT_FALSE(PhotoBrowser::shownBrowser());
    EXPECT_FALSE(browser->showNextPhoto());  // not shown
}

}  // namespace
