#include "app/share/ShareScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/share/votes/VoteidViewController.h"

namespace {

std::shared_ptr<ui::ViewController> makeVoteScreen(const ScreenTable::Properties& properties) {
    auto screen = VoteidViewController::create();
    if (const std::string* voteId = properties.findString("voteId")) screen->setVoteId(*voteId);
    return screen;
}

}  // namespace

void registerShareScreens() { ScreenTable::registerMaker("VoteidViewController", makeVoteScreen); }
