/*
 * Drives the list of frequent passengers and ticket collectors, and the two editors behind it,
 * through real touches and typed text against the fixture's server. A chooser is pushed in one of
 * two modes, its rows are marked by their circles, and the confirm button either refuses with a
 * toast or hands the marked people to a callback and pops. Adding an entry or tapping a row pushes
 * an editor, whose save posts the form and, when accepted, returns to a chooser that asks for its
 * list again. The checks read three things: the request bodies the server received, the records in
 * the chooser and the toasts shown. Steps that push, pop or send have to be settled before the top
 * screen or the lists are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/tickets/ship/QVAddGetTicketPeopleViewController.h"
#include "app/tickets/ship/QVAddPassengerViewController.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerViewController.h"
#include "platform/foundation/FileManager.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/views/Label.h"
#include "ship_fixture.h"

using namespace ship_test;

namespace {

using PeopleChooser = QVGeneralPassagerViewController;

// Holds the helpers that open a chooser and touch its rows. gtest builds a new fixture object for
// each test, so `handedBack` starts empty every time, but two choosers opened in one test share
// it.
class ShipPeopleTest : public ShipTest {
protected:
    // The chooser of the mode pushed over a placeholder order form; what it
    // hands back lands in `handedBack`.
    std::shared_ptr<PeopleChooser> openChooser(const std::string& mode, PeopleChooser::Passengers chosen = {}) {
        auto chooser = PeopleChooser::create();
        // Mode, chosen people and callback go in before the push, because the push makes the
        // chooser ask for its list and the mode decides which list that is.
        chooser->setSourceStr(mode);
        chooser->setSelectPassagerArry(std::move(chosen));
        // The callback writes through `this`, so it may only run while the fixture object is
        // alive.
        chooser->setReturnSelectPassager([this](const PeopleChooser::Chosen& people) { handedBack = people; });
        // The plain controller underneath gives the chooser something to pop back to; the tests
        // see the pop as top() no longer being the chooser.
        showInShipStack(ui::ViewController::create());
        push(chooser);
        return chooser;
    }

    // The row's cell, scrolled on screen.
    std::shared_ptr<QVGeneralPassagerTableViewCell> rowCell(PeopleChooser& chooser, long row) {
        chooser.passageT()->scrollToRowAtIndexPath({0, row}, ui::TableScrollPosition::Middle, ui::Animated::No);
        // EXPECT rather than ASSERT: gtest's fatal assertions return without a value and so do not
        // compile in a function that returns one. A loop that fails to settle is reported and the
        // lookup still runs.
        EXPECT_TRUE(loop.settle());
        return std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
            chooser.passageT()->cellForRowAtIndexPath({0, row}));
    }

    // A touch on the row's circle.
    bool toggle(PeopleChooser& chooser, long row) {
        // A missing cell gives false just as a failed touch does, so callers wrap the call in
        // ASSERT_TRUE and stop before they check a mark that was never set.
        auto cell = rowCell(chooser, row);
        return cell && ui::TouchDriver::tap(*cell->selectButton());
    }

    // Keeps the order of the list, so comparing the result checks the sequence as well as the
    // names.
    static std::vector<std::string> namesOf(const PeopleChooser::Passengers& passengers) {
        std::vector<std::string> names;
        for (const auto& one : passengers) names.push_back(one->PASSENGER_NAME);
        return names;
    }

    // Optional so that a callback that never ran (no value) can be told from one that ran with
    // empty lists, which is what confirming with nothing marked gives.
    std::optional<PeopleChooser::Chosen> handedBack;
};

}  // namespace

// The limit is checked on confirming, not on marking: all six circles can be touched, and only the
// confirm button refuses. The refusal keeps the marks, so unmarking a single row is enough to get
// through with five.
TEST_F(ShipPeopleTest, SixMarkedPassengersAreTooManyAndFiveAreHandedBackInListOrder) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    ASSERT_EQ(chooser->passagerArry().size(), 6u);
    EXPECT_EQ(bodiesOf(kPassengersPath), (std::vector<base::Value>{base::Value(base::Dictionary{{"uid", kUser}})}));
    // Marked from the last row up to the first, the reverse of the list. The names expected below
    // run from the top down, so a chooser that returned people in the order they were touched
    // would fail.
    for (long row = 5; row >= 0; --row) ASSERT_TRUE(toggle(*chooser, row));

    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->confirmButton()));
    EXPECT_EQ(sdk::Toast::lastText(), "预定票不能超过5张");
    // A refused confirm must neither run the callback nor pop the chooser.
    EXPECT_FALSE(handedBack);
    EXPECT_EQ(top(), chooser);

    // The second touch on row 2 takes its mark away, which leaves rows 0, 1, 3, 4 and 5.
    ASSERT_TRUE(toggle(*chooser, 2));
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->confirmButton()));
    finishTransitions();
    ASSERT_TRUE(handedBack);
    EXPECT_EQ(namesOf(handedBack->passengers), (std::vector<std::string>{"林海", "周晴", "王岛", "李渡", "赵航"}));
    EXPECT_TRUE(handedBack->collectors.empty());
    EXPECT_NE(top(), chooser);
}

// Collectors have a limit of one, with its own toast. After the refusal row 0 is unmarked, so the
// one collector handed back is row 1, 周晴.
TEST_F(ShipPeopleTest, TwoMarkedCollectorsAreTooMany) {
    auto chooser = openChooser(PeopleChooser::kCollectorMode);
    EXPECT_EQ(chooser->titleNav(), "常用取票人");
    ASSERT_EQ(chooser->getTicketArry().size(), 2u);
    // Collector mode must not ask for the passengers as well.
    EXPECT_EQ(requestsFor(kPassengersPath).size(), 0u);
    ASSERT_TRUE(toggle(*chooser, 0));
    ASSERT_TRUE(toggle(*chooser, 1));
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->confirmButton()));
    EXPECT_EQ(sdk::Toast::lastText(), "取票人限一人");
    EXPECT_FALSE(handedBack);

    ASSERT_TRUE(toggle(*chooser, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->confirmButton()));
    finishTransitions();
    ASSERT_TRUE(handedBack);
    ASSERT_EQ(handedBack->collectors.size(), 1u);
    EXPECT_EQ(handedBack->collectors.front()->BOOKING_NAME, "周晴");
}

// Neither setSourceStr nor a callback is called here, so the chooser runs on its defaults:
// collector title, one collector request and an untouched passenger list.
TEST_F(ShipPeopleTest, OnlyModeOneListsPassengersAndAChooserWithoutAModeListsCollectors) {
    auto chooser = PeopleChooser::create();
    showInShipStack(ui::ViewController::create());
    push(chooser);
    EXPECT_EQ(chooser->titleNav(), "常用取票人");
    EXPECT_EQ(requestsFor(kCollectorsPath).size(), 1u);
    EXPECT_TRUE(requestsFor(kPassengersPath).empty());
    EXPECT_EQ(chooser->getTicketArry().size(), 2u);
    EXPECT_TRUE(chooser->passagerArry().empty());
}

TEST_F(ShipPeopleTest, APassengerHandedInAsChosenStaysMarked) {
    // A fresh record that carries nothing but the identifier. It is not the object in the loaded
    // list, so the mark on row 1 can only come from comparing PASSENGERID.
    auto chosen = std::make_shared<QVPassagerInfoModel>();
    chosen->PASSENGERID = "P102";
    auto chooser = openChooser(PeopleChooser::kPassengerMode, {chosen});
    EXPECT_EQ(chooser->passagerArry()[1]->flag, "1");
    EXPECT_EQ(chooser->passagerArry()[0]->flag, "0");
    // For a passenger handed in as chosen, a touch on the circle does not end in an unmarked row:
    // the flag reads "1" afterwards too, and the circle is drawn selected.
    ASSERT_TRUE(toggle(*chooser, 1));
    EXPECT_EQ(chooser->passagerArry()[1]->flag, "1") << "its row is built marked again";
    EXPECT_EQ(rowCell(*chooser, 1)->circleImageV()->image(), ui::Image::imageNamed("cirleSelected"));
    EXPECT_TRUE(render::snapshotScreen("ship_passengers", goldenOptions()));
}

// Calls the cell's block directly instead of touching the circle, which isolates the path from
// block to record to redrawn row. Both modes run, since each keeps its records in a list of its
// own.
TEST_F(ShipPeopleTest, ARowsFlagBlockStoresTheFlagInTheRowsRecordAndRedrawsTheList) {
    for (const char* mode : {PeopleChooser::kPassengerMode, PeopleChooser::kCollectorMode}) {
        SCOPED_TRACE(mode);
        auto chooser = openChooser(mode);
        auto cell = rowCell(*chooser, 1);
        // The block is checked before the call because calling an empty std::function throws.
        ASSERT_TRUE(cell && cell->returnFlag());
        cell->returnFlag()("1");
        const std::string flag = chooser->isPassengerMode() ? chooser->passagerArry()[1]->flag
                                                            : chooser->getTicketArry()[1]->flag;
        EXPECT_EQ(flag, "1");
        // The cells are looked up again instead of reusing `cell`, as the redraw may have put
        // another cell in the row. Row 0 is checked too, to show that the flag reached only its
        // own row.
        EXPECT_EQ(rowCell(*chooser, 1)->circleImageV()->image(), ui::Image::imageNamed("cirleSelected"));
        EXPECT_EQ(rowCell(*chooser, 0)->circleImageV()->image(), ui::Image::imageNamed("circleNoSelect"));
    }
}

// There is an upper limit but no lower one: zero marked passengers still run the callback, and the
// chooser closes as it does after a normal choice.
TEST_F(ShipPeopleTest, ConfirmingWithNothingMarkedHandsBackAnEmptyListAndPops) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->confirmButton()));
    finishTransitions();
    ASSERT_TRUE(handedBack);
    EXPECT_TRUE(handedBack->passengers.empty());
    EXPECT_NE(top(), chooser);
}

TEST_F(ShipPeopleTest, AnEntryWithoutAMobileShowsAnEmptyMobileLine) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    auto cell = rowCell(*chooser, 3);
    ASSERT_TRUE(cell);
    // The name is checked first to make sure that this is the intended entry; otherwise the empty
    // mobile line could belong to a row that failed to fill.
    EXPECT_EQ(cell->nameL()->text(), "王岛");
    EXPECT_EQ(cell->phoneL()->text(), "");
}

TEST_F(ShipPeopleTest, WithoutAUserTheChooserPresentsTheSignInScreenAndAsksNothing) {
    // The text "(null)" is what Objective-C string formatting makes of a nil object. It has to
    // count as no user, exactly like the empty string.
    for (const char* user : {"", "(null)"}) {
        SCOPED_TRACE(user);
        signInUnusable(user);
        auto chooser = openChooser(PeopleChooser::kPassengerMode);
        auto login = presentedSignIn();
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->isComeFromTraffic());
        EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
        EXPECT_TRUE(chooser->passagerArry().empty());
        // The sign-in screen is dismissed in each pass, so the second pass cannot find the first
        // one's screen and succeed by mistake.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
    // Checked after the loop, so it covers both kinds of unusable user.
    EXPECT_TRUE(requestsFor(kPassengersPath).empty());
}

// ---- the editors ----

TEST_F(ShipPeopleTest, ANewPassengerGoesWithoutAnIdentifierAndTheChooserShowsItAfterTheSave) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    chooser->addPassager();
    finishTransitions();
    auto editor = std::dynamic_pointer_cast<QVAddPassengerViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleNav(), "添加乘客");
    ASSERT_TRUE(ui::TextInputDriver::type(editor->nameT(), "孙舟"));
    // The ticket type is filled in only to show that it stays in the form: the body expected below
    // has no key for it.
    ASSERT_TRUE(ui::TextInputDriver::type(editor->view()->viewWithTag(201), "成人票"));
    ASSERT_TRUE(ui::TextInputDriver::type(editor->idNumberT(), "33020019950505123X"));
    // Looking the tag up from the whole view and from the form block must give the same field, so
    // no view outside the block may answer to 202 first.
    EXPECT_EQ(editor->view()->viewWithTag(202), editor->mainV()->viewWithTag(202));
    ASSERT_TRUE(ui::TouchDriver::tap(*editor->addButton()));
    finishTransitions();

    const auto bodies = bodiesOf(kPassengerAddPath);
    ASSERT_EQ(bodies.size(), 1u);
    // The whole dictionary is compared, so an additional key fails the test as surely as a wrong
    // value. That is how the missing identifier and ticket type are proved.
    EXPECT_EQ(bodies.front(), base::Value(base::Dictionary{{"uid", kUser},
                                                           {"PASSENGER_NAME", "孙舟"},
                                                           {"PERSON_CARD_ID", "33020019950505123X"},
                                                           {"PASSENGER_MOBILE", ""}}))
        << "no identifier, the empty mobile as \"\", the ticket type never";
    EXPECT_EQ(top(), chooser);
    // Six passengers from the opening request plus the new one make seven. The chooser gets it by
    // asking again, hence two list requests: one on opening and one after the save.
    ASSERT_EQ(chooser->passagerArry().size(), 7u);
    EXPECT_EQ(chooser->passagerArry().back()->PASSENGER_NAME, "孙舟");
    EXPECT_EQ(requestsFor(kPassengersPath).size(), 2u);
}

// Each editor's form: the block of its rows (44 points each), a row's
// caption, field tag, placeholder and fixed text, and "完成" 10 points under
// the block across the whole width.
TEST_F(ShipPeopleTest, EachEditorsFormHoldsItsRowsAndTheSaveButtonUnderThem) {
    // What is expected of one row; its index in the vector also gives the caption's name, the
    // field's tag and the vertical position.
    struct Row {
        const char* caption;
        const char* placeholder;
        const char* text;
    };
    struct Case {
        const char* mode;
        double blockHeight;
        std::vector<Row> rows;
    };
    // Block heights follow from the rows: 5 x 44 = 220 for passengers and 4 x 44 = 176 for
    // collectors. Collectors have no ticket type row, so from the second row on the same field has
    // a tag one lower than in the passenger form.
    const Case cases[] = {
        {PeopleChooser::kPassengerMode,
         220,
         {{"姓名:", "姓名与证件必须一致", ""},
          {"类型:", "票类型", ""},
          {"证件类型:", "", "身份证"},
          {"证件号码:", "", ""},
          {"手机号码:", "可选", ""}}},
        {PeopleChooser::kCollectorMode,
         176,
         {{"姓名:", "姓名与证件必须一致", ""},
          {"证件类型:", "", "身份证"},
          {"证件号码:", "身份证号", ""},
          {"手机号码:", "必填", ""}}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.mode);
        auto chooser = openChooser(one.mode);
        chooser->addPassager();
        finishTransitions();
        // Both editors are reached through their common type, so a single loop can check the two
        // forms.
        auto editor = std::dynamic_pointer_cast<ShipPersonEditor>(top());
        ASSERT_TRUE(editor);
        const ui::Rect block = editor->mainV()->frame();
        EXPECT_EQ(block.origin.y, 10);
        EXPECT_EQ(block.size.height, one.blockHeight);
        EXPECT_EQ(block.size.width, editor->view()->bounds().size.width);
        for (std::size_t index = 0; index < one.rows.size(); ++index) {
            SCOPED_TRACE(index);
            const Row& row = one.rows[index];
            std::shared_ptr<ui::Label> caption;
            for (const auto& view : editor->mainV()->subviews()) {
                if (view->name() == "caption" + std::to_string(index)) caption = std::dynamic_pointer_cast<ui::Label>(view);
            }
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->text(), row.caption);
            // Row 3, for example, must have its field under tag 203 at y = 132, measured inside
            // the block.
            auto field = std::dynamic_pointer_cast<ui::TextField>(
                editor->mainV()->viewWithTag(200 + static_cast<long>(index)));
            ASSERT_TRUE(field);
            EXPECT_EQ(field->placeholder(), row.placeholder);
            EXPECT_EQ(field->text(), row.text);
            EXPECT_EQ(field->frame().origin.y, 44.0 * static_cast<double>(index));
            EXPECT_EQ(field->frame().size.height, 44);
        }
        const ui::Rect button = editor->addButton()->frame();
        // With the block starting at 10, the button lands at 10 + 220 + 10 = 240 for passengers
        // and at 10 + 176 + 10 = 196 for collectors.
        EXPECT_EQ(button.origin.y, block.maxY() + 10);
        EXPECT_EQ(button.size.height, 44);
        EXPECT_EQ(button.size.width, editor->view()->bounds().size.width);
        EXPECT_EQ(editor->addButton()->titleForState(ui::ControlState::Normal), "完成");
    }
}

// A view unloaded under the editor and loaded again starts with an empty
// list: a refused request leaves no earlier rows behind.
TEST_F(ShipPeopleTest, AViewLoadedAgainStartsWithAnEmptyList) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    ASSERT_EQ(chooser->passagerArry().size(), 6u);
    // The editor is pushed to cover the chooser, so that the memory warning can unload the
    // chooser's view.
    chooser->addPassager();
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(chooser->isViewLoaded());
    // The refusal is installed before the pop, because the pop loads the view again and that sends
    // the second list request.
    server.route("host.new", "POST", kPassengersPath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"查询失败"})"));
    navigation->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(chooser->isViewLoaded());
    EXPECT_EQ(requestsFor(kPassengersPath).size(), 2u);
    EXPECT_TRUE(chooser->passagerArry().empty());
    EXPECT_EQ(chooser->passageT()->numberOfRowsInSection(0), 0);
}

// Counterpart of the reloaded view: here the view stays loaded, so a failed request must leave
// rows, records and marks as they were, without a toast.
TEST_F(ShipPeopleTest, AFailedListRequestKeepsTheEarlierListAndItsMarksAndSaysNothing) {
    for (const char* mode : {PeopleChooser::kPassengerMode, PeopleChooser::kCollectorMode}) {
        SCOPED_TRACE(mode);
        const bool passengers = std::string(mode) == PeopleChooser::kPassengerMode;
        const char* path = passengers ? kPassengersPath : kCollectorsPath;
        auto chooser = openChooser(mode);
        const long rows = chooser->passageT()->numberOfRowsInSection(0);
        ASSERT_GT(rows, 0);
        // One row is marked first, so that a list silently rebuilt without its marks would show.
        ASSERT_TRUE(toggle(*chooser, 0));
        // The copies hold pointers to the records, so the comparison further down demands the same
        // record objects, not merely equal contents.
        const PeopleChooser::Passengers passengersBefore = chooser->passagerArry();
        const PeopleChooser::Collectors collectorsBefore = chooser->getTicketArry();
        // Clears what was recorded so far, so the final check speaks only of the failed request.
        sdk::Toast::clearRecord();

        // The connection closes without an answer, which is a transport failure and not a refusal
        // in the reply. Each mode breaks its own path, so the first pass does not spoil the
        // opening request of the second.
        server.route("host.new", "POST", path, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
        const std::size_t sent = requestsFor(path).size();
        if (passengers) {
            chooser->getShipPassagerRequest();
        } else {
            chooser->getTicketRequest();
        }
        ASSERT_TRUE(loop.settle());
        // Only asks that something was sent, not how often, so a repeated attempt after the closed
        // connection would pass as well.
        EXPECT_GT(requestsFor(path).size(), sent);
        EXPECT_EQ(chooser->passagerArry(), passengersBefore);
        EXPECT_EQ(chooser->getTicketArry(), collectorsBefore);
        EXPECT_EQ(chooser->passageT()->numberOfRowsInSection(0), rows);
        EXPECT_EQ(rowCell(*chooser, 0)->circleImageV()->image(), ui::Image::imageNamed("cirleSelected"));
        EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    }
}

TEST_F(ShipPeopleTest, AnEditedEntryGoesWithItsIdentifier) {
    // The key names differ between the modes, and so does the tag of the card type: the passenger
    // form has the ticket type at 201, which moves the card type to 202.
    struct Case {
        const char* mode;
        const char* path;
        const char* title;
        long cardTypeTag;
        base::Dictionary expected;
    };
    const Case cases[] = {
        {PeopleChooser::kPassengerMode, kPassengerAddPath, "编辑乘客", 202,
         {{"uid", kUser},
          {"PASSENGER_NAME", "周晴"},
          {"PERSON_CARD_ID", "330200199001011002"},
          {"PASSENGER_MOBILE", "13900000000"},
          {"PASSENGERID", "P102"}}},
        {PeopleChooser::kCollectorMode, kCollectorAddPath, "编辑取票人", 201,
         {{"uid", kUser},
          {"BOOKING_NAME", "周晴"},
          {"BOOKING_ID", "330200199001011002"},
          {"BOOKING_PHONE", "13900000000"},
          {"BOOKINGID", "B108"}}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.mode);
        auto chooser = openChooser(one.mode);
        // Row 1 is 周晴 in both lists, but under different identifiers, P102 and B108. The tap is on
        // the row, not on its circle, and therefore opens the editor.
        ASSERT_TRUE(ui::TableDriver::tapRow(chooser->passageT(), {0, 1}));
        finishTransitions();
        auto editor = std::dynamic_pointer_cast<ShipPersonEditor>(top());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->titleNav(), one.title);
        EXPECT_EQ(editor->nameT()->text(), "周晴");
        EXPECT_EQ(editor->idNumberT()->text(), "330200199001011002");
        auto cardType = std::dynamic_pointer_cast<ui::TextField>(editor->mainV()->viewWithTag(one.cardTypeTag));
        ASSERT_TRUE(cardType);
        EXPECT_EQ(cardType->text(), "身份证");
        EXPECT_FALSE(cardType->isEnabled()) << "the card type is fixed";
        ASSERT_TRUE(ui::TextInputDriver::focus(editor->phoneT()));
        // The number is set as a whole instead of typed, so the field holds exactly the value
        // expected in the body.
        editor->phoneT()->setText("13900000000");
        ASSERT_TRUE(ui::TouchDriver::tap(*editor->addButton()));
        finishTransitions();
        // Must stop the test when nothing was sent, since back() on an empty vector is undefined.
        ASSERT_FALSE(bodiesOf(one.path).empty());
        EXPECT_EQ(bodiesOf(one.path).back(), base::Value(one.expected));
        EXPECT_EQ(top(), chooser);
    }
}

// Only "1" marks a new entry and only "0" an edit: an editor given neither
// is titled as an edit, starts empty and sends no identifier.
TEST_F(ShipPeopleTest, AnEditorGivenNoSourceIsNeitherNewNorAnEdit) {
    showInShipStack(ui::ViewController::create());
    auto editor = QVAddPassengerViewController::create();
    auto passenger = std::make_shared<QVPassagerInfoModel>();
    passenger->PASSENGER_NAME = "周晴";
    passenger->PASSENGERID = "P102";
    // The record carries a name and an identifier on purpose: the empty name field and the body
    // without PASSENGERID show that handing in a record does not make an edit.
    editor->setPassagerInfo(passenger);
    push(editor);
    EXPECT_EQ(editor->titleNav(), "编辑乘客");
    EXPECT_EQ(editor->nameT()->text(), "");
    ASSERT_TRUE(ui::TextInputDriver::type(editor->nameT(), "孙舟"));
    ASSERT_TRUE(ui::TouchDriver::tap(*editor->addButton()));
    finishTransitions();
    const auto bodies = bodiesOf(kPassengerAddPath);
    ASSERT_EQ(bodies.size(), 1u);
    // Fields left blank are sent as empty strings, not left out, and a blank card number does not
    // hold the save back.
    EXPECT_EQ(bodies.front(), base::Value(base::Dictionary{{"uid", kUser},
                                                           {"PASSENGER_NAME", "孙舟"},
                                                           {"PERSON_CARD_ID", ""},
                                                           {"PASSENGER_MOBILE", ""}}));
}

// A user signed out while the editor is open is asked to sign in again;
// the form keeps what was typed and nothing goes out.
TEST_F(ShipPeopleTest, AnEditorWithoutAUserPresentsTheSignInScreenAndSendsNothing) {
    auto chooser = openChooser(PeopleChooser::kPassengerMode);
    chooser->addPassager();
    finishTransitions();
    auto editor = std::dynamic_pointer_cast<QVAddPassengerViewController>(top());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(ui::TextInputDriver::type(editor->nameT(), "孙舟"));
    // The user is taken away only now. Done before the chooser opened, the chooser itself would
    // present the sign-in screen and the editor's own check would go untested.
    signInUnusable("(null)");
    ASSERT_TRUE(ui::TouchDriver::tap(*editor->addButton()));
    finishTransitions();
    auto login = presentedSignIn();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isComeFromTraffic());
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_TRUE(bodiesOf(kPassengerAddPath).empty());
    EXPECT_EQ(editor->nameT()->text(), "孙舟");
}

TEST_F(ShipPeopleTest, ARefusedSaveLeavesTheFormAsTyped) {
    auto chooser = openChooser(PeopleChooser::kCollectorMode);
    chooser->addPassager();
    finishTransitions();
    auto editor = std::dynamic_pointer_cast<QVAddGetTicketPeopleViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleNav(), "添加取票人");
    ASSERT_TRUE(ui::TextInputDriver::type(editor->nameT(), "钱渡"));
    // The form does not hold back so short a number: one body goes out, so the refusal comes with
    // the answer and not from a check before sending.
    ASSERT_TRUE(ui::TextInputDriver::type(editor->idNumberT(), "1234"));
    ASSERT_TRUE(ui::TouchDriver::tap(*editor->addButton()));
    finishTransitions();
    EXPECT_EQ(bodiesOf(kCollectorAddPath).size(), 1u);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(editor->nameT()->text(), "钱渡");
    EXPECT_EQ(editor->idNumberT()->text(), "1234");
    // The single request is the one from opening the chooser; a reload belongs to an accepted save
    // only.
    EXPECT_EQ(requestsFor(kCollectorsPath).size(), 1u) << "nothing reloaded";
    EXPECT_TRUE(tickets_test::TicketsTest::toasts().empty());
}
