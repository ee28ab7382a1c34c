#include <gtest/gtest.h>

#include <filesystem>

#include "app/tickets/ship/QVShipTipViewController.h"
#include "app/tickets/ship/ShipNotePages.h"
#include "platform/net/URL.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/app/Application.h"
#include "ship_fixture.h"

using namespace ship_test;

namespace {

// File names without their extension; they can differ from the titles shown, as "取票" does from the
// row "取票须知".
constexpr const char* kNotePages[] = {"购票流程", "取票", "网上售票业务管理规定", "退票须知"};

class ShipNotesTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // Clears earlier records first, so the exact lists compared in the hotline tests hold this
        // test's calls alone.
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        // The shipped pages in the test bundle.
        for (const char* page : kNotePages) {
            const std::string name = std::string(page) + ".htm";
            // Without the overwrite option, copy_file reports an error when the page already
            // exists in the bundle.
            std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/" + name, bundlePath + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    void TearDown() override {
        ShipTest::TearDown();
        sdk::OpenURL::reset();
    }

    // The module opened as the hub does, on its third tab.
    std::shared_ptr<QVShipTipViewController> openNotes() {
        if (!openModule()) return nullptr;
        module->setSelectedIndex(2);
        // Points the fixture's helpers at the third tab's stack, since openModule leaves them on
        // the first.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers()[2]);
        finishTransitions();
        return navigation ? std::dynamic_pointer_cast<QVShipTipViewController>(navigation->topViewController())
                          : nullptr;
    }

    void tapRow(QVShipTipViewController& notes, long row) {
        notes.didSelectRowAtIndexPath(*notes.tipT(), {0, row});
        finishTransitions();
    }
};

}  // namespace

TEST_F(ShipNotesTest, TheThirdTabListsFourNotes) {
    auto notes = openNotes();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->titleNav(), "乘船须知");
    EXPECT_EQ(notes->contentArry(),
              (std::vector<std::string>{"购票流程", "取票须知", "网上售票业务管理规定", "客服"}));
    EXPECT_EQ(notes->tipT()->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(module->isTabBarHidden());
    EXPECT_TRUE(render::snapshotScreen("ship_notes", goldenOptions()));
}

TEST_F(ShipNotesTest, EachOfTheFirstThreeRowsPushesItsBundledPageWithoutTheTabBar) {
    auto notes = openNotes();
    ASSERT_TRUE(notes);
    // Title and resource are kept apart for row 1, which is titled "取票须知" but loads 取票.htm.
    const struct {
        long row;
        const char* className;
        const char* title;
        const char* resource;
    } cases[] = {
        {0, "QVBuyTicketProcessViewController", "购票流程", "购票流程"},
        {1, "QVGetTicketTipViewController", "取票须知", "取票"},
        {2, "QVOnlineTicketRuleViewController", "网上售票业务管理规定", "网上售票业务管理规定"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.title);
        tapRow(*notes, one.row);
        auto page = std::dynamic_pointer_cast<ShipNotePage>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->className(), one.className);
        EXPECT_EQ(page->titleNav(), one.title);
        // Loading runs on the loop, so the address and title are read only once the web view
        // reports that it has finished.
        ASSERT_TRUE(loop.runUntil([&] { return !page->webView()->isLoading(); }));
        EXPECT_EQ(page->webView()->pageURL(),
                  net::URL::fileURLWithPath(bundlePath + "/" + one.resource + ".htm").absoluteString());
        EXPECT_EQ(page->webView()->pageTitle(), one.title);
        EXPECT_TRUE(module->isTabBarHidden());
        if (one.row == 0) {
            EXPECT_TRUE(render::snapshotScreen("ship_note_page", goldenOptions()));
        }
        // Each round starts from the list, and going back also has to bring the tab bar back.
        ASSERT_TRUE(tapBack(*page));
        finishTransitions();
        EXPECT_EQ(top(), notes);
        EXPECT_FALSE(module->isTabBarHidden());
    }
}

TEST_F(ShipNotesTest, TheRefundPageLoadsItsFileAndAMissingFileLeavesThePageBlank) {
    auto refund = QVCancelTicketViewController::create();
    showInShipStack(refund);
    ASSERT_TRUE(loop.runUntil([&] { return !refund->webView()->isLoading(); }));
    EXPECT_EQ(refund->titleNav(), "退票须知");
    EXPECT_EQ(refund->webView()->pageTitle(), "退票须知");

    // The file goes before the page is created, because the page looks for it while loading. SetUp
    // copies it again for the next test.
    std::filesystem::remove(bundlePath + "/取票.htm");
    auto collection = QVGetTicketTipViewController::create();
    showInShipStack(collection);
    // With no file to load the page makes no request at all, so there is nothing to wait for here.
    EXPECT_FALSE(collection->webView()->request());
    EXPECT_EQ(collection->webView()->pageURL(), "");
}

TEST_F(ShipNotesTest, TheHotlineRowCallsTheSettingsNumberTwiceThroughOneHiddenWebView) {
    // The setting holds a space, which must be gone from the number dialled, while the hyphen
    // stays: "0574-5550 1234" becomes "0574-55501234".
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kShipHotline, "0574-5550 1234"));
    auto notes = openNotes();
    ASSERT_TRUE(notes);
    tapRow(*notes, 3);
    auto webView = notes->phoneCallWebView();
    ASSERT_TRUE(webView);
    EXPECT_TRUE(webView->isHidden());
    // Hidden and of zero size, the web view serves only to open the tel address and takes no room
    // on the screen.
    EXPECT_EQ(webView->frame().size, ui::Size());
    tapRow(*notes, 3);
    EXPECT_EQ(notes->phoneCallWebView(), webView) << "the same web view both times";
    // Two entries show that the second tap calls again, although the web view already holds that
    // same address.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"tel:0574-55501234", "tel:0574-55501234"}));
    EXPECT_EQ(sdk::OpenURL::dialedNumbers(), (std::vector<std::string>{"0574-55501234", "0574-55501234"}));
    EXPECT_EQ(top(), notes);
}

TEST_F(ShipNotesTest, OnlyDiallingCharactersOfTheHotlineReachTheTelAddress) {
    auto notes = openNotes();
    ASSERT_TRUE(notes);
    notes->CallPhone("+86 (574) 555#2*;javascript:alert(1)//");
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // Digits, "+", "#" and "*" are kept; spaces, brackets, letters and other punctuation go. From
    // the script-like tail only the 1 inside alert(1) remains, which gives the final digit.
    EXPECT_EQ(sdk::OpenURL::dialedNumbers(), (std::vector<std::string>{"+86574555#2*1"}));
    notes->CallPhone("客服");
    ASSERT_TRUE(loop.settle());
    // The size is asserted first, since back() on an empty list is undefined.
    ASSERT_EQ(sdk::OpenURL::openedURLs().size(), 2u);
    EXPECT_EQ(sdk::OpenURL::openedURLs().back(), "tel:") << "a number without a dialling character is called bare";
}

TEST_F(ShipNotesTest, BackClosesTheWholeModule) {
    auto notes = openNotes();
    ASSERT_TRUE(notes);
    ASSERT_TRUE(tapBack(*notes));
    finishTransitions();
    EXPECT_FALSE(home->presentedViewController());
}
