/*
 * Makes the transfer screens reachable by name and the transfer pane reachable through a maker, so
 * callers need no header of theirs. A screen maker calls init first and then passes on the
 * properties it finds. registerTransferScreens has to run before a screen is asked for by name or
 * a pane is made.
 */
#include "app/transit/transfer/TransferScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/transfer/NewTransferDetailViewConrtroller.h"
#include "app/transit/transfer/NewTransferSearchView.h"
#include "app/transit/transfer/NewTransferSearchViewController.h"
#include "app/transit/transfer/TransferMapViewController.h"

void registerTransferScreens() {
    ScreenTable::registerMaker("NewTransferSearchViewController", [](const ScreenTable::Properties& properties) {
        auto screen = NewTransferSearchViewController::init();
        // The test is for presence, not for the value: a given false is still set, and an absent
        // property leaves what init chose.
        if (auto from = properties.findBool("fromBool")) screen->setFromBool(*from);
        return screen;
    });
    ScreenTable::registerMaker("NewTransferDetailViewConrtroller", [](const ScreenTable::Properties& properties) {
        auto screen = NewTransferDetailViewConrtroller::init();
        // The two properties are tested apart, so a plan can be given without steps and the other
        // way round.
        if (const base::Dictionary* plan = properties.findDictionary("collectDic")) screen->setCollectDic(*plan);
        if (const base::Array* steps = properties.findArray("stepsArray")) screen->setStepsArray(*steps);
        return screen;
    });
    // The route map: the bus screens push it by name for the transfer
    // pane's pushLocationViewContro.
    ScreenTable::registerMaker(TransferMapViewController::kClassName,
                               [](const ScreenTable::Properties&) { return TransferMapViewController::init(); });
    TransferSearchPane::setMaker(
        [](const ui::Rect& frame, std::weak_ptr<TransferSearchViewDelegate> delegate) -> std::shared_ptr<TransferSearchPane> {
            auto pane = NewTransferSearchView::initWithFrame(frame);
            // The delegate is weak, so the pane does not keep its host alive.
            pane->setDelegate(std::move(delegate));
            return pane;
        });
}
