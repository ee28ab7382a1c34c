/*
 * Turns the properties another library passes into ready news screens. registerNewsScreens must
 * run before the table is asked for one of these names; each maker then reads the properties it
 * knows by key and returns a screen. A property that is missing is passed over, and the screen is
 * still made.
 */
#include "app/news/NewsScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/news/Channel.h"
#include "app/news/screens/InforViewController.h"
#include "app/news/screens/NewsListViewController.h"
#include "app/news/screens/PublicOtherNewsViewController.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/news/screens/parsed_detail/QVNewsDetailViewController.h"
#include "app/news/screens/order/NewListSequence.h"

namespace {

std::shared_ptr<ui::ViewController> makeChannelScreen(const ScreenTable::Properties& properties) {
    auto screen = PublicOtherNewsViewController::create();
    // findString gives a pointer that is null when there is no such text; the setter is then not
    // called and the screen keeps its own default.
    if (const std::string* channelId = properties.findString("channelId")) screen->setChannelId(*channelId);
    if (const std::string* title = properties.findString("modelTitle")) screen->setModelTitle(*title);
    return screen;
}

std::shared_ptr<ui::ViewController> makeListScreen(const ScreenTable::Properties& properties) {
    NewsListViewController::Rows rows;
    if (const base::Array* list = properties.findArray("newsList")) {
        for (const auto& element : *list) {
            // Takes records of whatever class, since the list mixes kinds; elements that give no
            // object are dropped and the order of the rest is kept.
            if (auto record = element.asObject()) rows.push_back(std::move(record));
        }
    }
    const base::Value* more = properties.find("isMore");
    auto screen = NewsListViewController::initWithNibName();
    // Without "isMore" the pointer is null and counts as false; the rows are set even when there
    // are none.
    screen->reloadNewsList(std::move(rows), more && more->boolValue());
    return screen;
}

// The nib names ("nibName") only chose the root view; the grid is built in code.
std::shared_ptr<ui::ViewController> makeOrderScreen(const ScreenTable::Properties& properties) {
    NewListSequence::Channels channels;
    if (const base::Array* list = properties.findArray("list")) {
        for (const auto& element : *list) {
            // Unlike the news list, this accepts only Channel records; the order kept here is the
            // order of the bar.
            if (auto channel = element.asObject<Channel>()) channels.push_back(std::move(channel));
        }
    }
    auto screen = NewListSequence::create();
    screen->setList(std::move(channels));
    return screen;
}

}  // namespace

void registerNewsScreens() {
    ScreenTable::registerMaker("QVInfor_MainTabBarController",
                               [](const ScreenTable::Properties&) { return QVInfor_MainTabBarController::create(); });
    ScreenTable::registerMaker("InforViewController",
                               [](const ScreenTable::Properties&) { return InforViewController::create(); });
    ScreenTable::registerMaker("PublicOtherNewsViewController", makeChannelScreen);
    ScreenTable::registerMaker("NewsListViewController", makeListScreen);
    ScreenTable::registerMaker("NewListSequence", makeOrderScreen);
    ScreenTable::registerMaker("QVNewsDetailViewController", [](const ScreenTable::Properties& properties) {
        auto screen = QVNewsDetailViewController::create();
        if (const std::string* link = properties.findString("linkURL")) screen->setLinkURL(*link);
        return screen;
    });
}
