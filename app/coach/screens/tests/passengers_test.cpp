/*
 * Checks the passenger book through its two screens: the picker, which hands one ticked passenger
 * to the order form, and the manager, which adds, edits and deletes. Both open the same editor
 * panel. The fixture puts two passengers in the book before each test, and the tests then compare
 * three things: the rows shown, the requests the server recorded and the alert raised. Replies are
 * replaced through server routes in the middle of a test, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/coach/screens/bus_tickets_LinkPersonDetail_ViewController.h"
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "app/coach/screens/bus_tickets_PickLinkPerson_ViewController.h"
#include "backend/Reply.h"
#include "coach_order_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

// Row numbers in the tests rest on the book's order: the first passenger is row 0 and the second
// row 1, until an added one goes in front and moves both down.
class PassengersTest : public CoachOrderTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as the book is filled on top of what it prepares.
        CoachOrderTest::SetUp();
        first = addToBook("张三", "21020219900101123X", "13800000000");
        second = addToBook("李四", "210202198805051234", "13900000000");
        // Keeps the setup's traffic out of the log, so a test can expect exactly one request or
        // none.
        server.clearLog();
    }

    // The picker pushed by the form's passenger row, its list loaded.
    std::shared_ptr<bus_tickets_PickLinkPerson_ViewController> shownPicker() {
        // Kept in the fixture because the tests later compare it with the top screen and read the
        // fields the picker fills.
        form = shownForm();
        tap(form->btnPickPerson());
        auto picker = std::dynamic_pointer_cast<bus_tickets_PickLinkPerson_ViewController>(top());
        // An expectation in a helper does not stop the test, so callers assert the returned
        // pointer again before using it.
        EXPECT_TRUE(picker);
        return picker;
    }

    // The manager pushed over the dashboard, as the orders hub opens it.
    std::shared_ptr<bus_tickets_LinkPersonMgr_ViewController> shownManager() {
        openModule();
        // Made by name through the screen table and then cast, so a name bound to another class
        // would give null.
        auto manager = std::dynamic_pointer_cast<bus_tickets_LinkPersonMgr_ViewController>(
            ScreenTable::makeScreen("bus_tickets_LinkPersonMgr_ViewController"));
        EXPECT_TRUE(manager);
        // Set ahead of the push, the step it applies to.
        manager->setHidesBottomBarWhenPushed(true);
        stack()->pushViewController(manager, ui::Animated::No);
        finish();
        return manager;
    }

    template <class Cell>
    std::shared_ptr<Cell> row(const std::shared_ptr<ui::TableView>& table, long index) {
        // Looks in section 0 and gives null when the cell is of another class.
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
    std::shared_ptr<bus_tickets_PickLinkPerson_TableViewCell> pickRow(
        const std::shared_ptr<bus_tickets_PickLinkPerson_ViewController>& picker, long index) {
        return row<bus_tickets_PickLinkPerson_TableViewCell>(picker->tblLinkPersons(), index);
    }
    // The table makes its rows from the interface file it registered.
    template <class Cell>
    static bool rowsFromInterfaceFile(const std::shared_ptr<ui::TableView>& table) {
        // Both halves are needed: the interface file must be known to the registry, and the table
        // must hand out a cell of this very class under its identifier.
        return ui::NibRegistry::contains(Cell::kInterfaceFileName) &&
               std::dynamic_pointer_cast<Cell>(table->dequeueReusableCellWithIdentifier(Cell::kIdentifier));
    }
    static bool ticked(const std::shared_ptr<bus_tickets_PickLinkPerson_TableViewCell>& cell) {
        // The tick is read from the button's picture in the normal state, so the test sees what
        // the user sees and not the picker's own record of the choice.
        return cell->btnCheckStatus()->imageForState(ui::ControlState::Normal) ==
               ui::Image::imageNamed(bus_tickets_PickLinkPerson_ViewController::kChecked);
    }

    // Fills the open editor and confirms it.
    void fillEditor(const std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController>& editor, const std::string& name,
                    const std::string& idcard, const std::string& mobile) {
        // All three texts are replaced, so to change one value a test passes the other two again
        // unchanged.
        editor->txtName()->setText(name);
        editor->txtIdCard()->setText(idcard);
        editor->txtMobileNumber()->setText(mobile);
        tap(editor->btnConfirm());
    }

    // Turns the form pairs into a lookup by name, so the tests do not depend on the order in which
    // fields are sent.
    static base::Dictionary formOf(const backend::RecordedRequest& request) {
        base::Dictionary fields;
        for (const auto& [name, value] : request.formPairs()) fields.set(name, value);
        return fields;
    }

    // The entries as added to the book; their ids are what the update and delete requests are
    // compared with.
    bus_tickets_link_person first;
    bus_tickets_link_person second;
    // Set by shownPicker alone, so it stays null in the tests that open the manager.
    std::shared_ptr<bus_tickets_SubmitOrder_ViewController> form;
};

}  // namespace

TEST_F(PassengersTest, ThePickerTicksAndUnticksAndConfirmsOnlyATickedPassengerAndIsAGolden) {
    auto picker = shownPicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->tblLinkPersons()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(pickRow(picker, 0)->lblName()->text(), "张三");
    EXPECT_EQ(pickRow(picker, 1)->lblIDCard()->text(), "210202198805051234");
    EXPECT_FALSE(ticked(pickRow(picker, 0))) << "no stored passenger: no tick";
    EXPECT_TRUE(rowsFromInterfaceFile<bus_tickets_PickLinkPerson_TableViewCell>(picker->tblLinkPersons()));
    // The spinner is placed, its shadow under it, but never shown.
    ASSERT_TRUE(picker->spinnerView() && picker->spinnerShadow());
    EXPECT_TRUE(picker->spinnerView()->isHidden() && picker->spinnerShadow()->isHidden());
    // The shadow's top edge lies exactly on the spinner's bottom edge.
    EXPECT_DOUBLE_EQ(picker->spinnerShadow()->frame().origin.y, picker->spinnerView()->frame().maxY());
    // Nothing is ticked yet, so confirming must raise the alert and leave the picker open for the
    // steps below.
    tap(picker->btnConfirm());
    EXPECT_EQ(takeAlert(), "请选择联系人");

    // A tap on the row ticks it just as the check button does; the button is then used on the same
    // row to take the tick away.
    ASSERT_TRUE(ui::TableDriver::tapRow(picker->tblLinkPersons(), ui::IndexPath::forRow(1, 0)));
    finish();
    EXPECT_TRUE(ticked(pickRow(picker, 1)));
    tap(pickRow(picker, 1)->btnCheckStatus());
    EXPECT_FALSE(ticked(pickRow(picker, 1))) << "the ticked row again: no tick";
    // The same alert again shows that unticking cleared the choice itself and not just the
    // picture.
    tap(picker->btnConfirm());
    EXPECT_EQ(takeAlert(), "请选择联系人");

    tap(pickRow(picker, 1)->btnCheckStatus());
    EXPECT_TRUE(render::snapshotScreen("coach_passenger_picker", goldenOptions()));
    tap(picker->btnConfirm());
    EXPECT_EQ(top(), form) << "the form pops the picker";
    // The choice reaches both the shared order manager and the form's fields; the manager's copy
    // outlives this picker.
    EXPECT_EQ(bus_tickets_OrderMgr::instance()->selectedPerson().personId, second.personId);
    EXPECT_EQ(form->txtName()->text(), "李四");
    EXPECT_EQ(form->txtIDNumber()->text(), "210202198805051234");
    EXPECT_EQ(form->txtMobileNumber()->text(), "13900000000");

    tap(form->btnPickPerson());
    auto again = std::dynamic_pointer_cast<bus_tickets_PickLinkPerson_ViewController>(top());
    ASSERT_TRUE(again);
    // This is a new picker, so the tick has to come from the confirmed passenger and not from the
    // earlier screen's state.
    EXPECT_TRUE(ticked(pickRow(again, 1))) << "the passenger confirmed before";
}

TEST_F(PassengersTest, APassengerAddedInThePickerIsSentAsTypedAndListedFirstUnticked) {
    auto picker = shownPicker();
    ASSERT_TRUE(picker);
    // Ticked before the add, so that the later checks can tell a tick tied to the passenger from
    // one tied to row 0.
    tap(pickRow(picker, 0)->btnCheckStatus());
    tap(picker->btnAdd());
    auto editor = picker->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->view()->superview(), window) << "over the key window";
    EXPECT_FALSE(editor->lblTitle()->isHidden());

    // A name of spaces alone counts as missing although the other two fields are filled; the panel
    // stays open and nothing is sent.
    fillEditor(editor, "   ", "210202200001011111", "13700000000");
    EXPECT_EQ(takeAlert(), "请完善联系人信息");
    EXPECT_EQ(picker->editor(), editor) << "the panel stays";
    EXPECT_TRUE(requestsFor("/serviceapi/coach/addContacts").empty());

    // The leading space passes the check and is kept: blanks matter for deciding whether a name is
    // there, but they are not trimmed from what is sent.
    fillEditor(editor, " 王五", "210202200001011111", "13700000000");
    EXPECT_FALSE(editor->view()->superview());
    const auto sent = requestsFor("/serviceapi/coach/addContacts");
    ASSERT_EQ(sent.size(), 1u);
    // The form data carries the text exactly as typed, and the uid goes with it though the editor
    // has no such field.
    EXPECT_EQ(formOf(sent[0])["name"].stringValue(), " 王五") << "stored with its space";
    EXPECT_EQ(formOf(sent[0])["uid"].stringValue(), "8801");
    ASSERT_EQ(picker->tblLinkPersons()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(pickRow(picker, 0)->lblName()->text(), " 王五");
    // The new passenger takes row 0 without inheriting its tick, while 张三 moves from row 0 to row
    // 1 and stays ticked.
    EXPECT_FALSE(ticked(pickRow(picker, 0)));
    EXPECT_TRUE(ticked(pickRow(picker, 1))) << "the tick stays where it was";
    EXPECT_EQ(top(), picker) << "the picker stays over the form once the editor has gone";
}

TEST_F(PassengersTest, ARefusedOrFailedAddShowsTheCentresMessageAndKeepsTheList) {
    auto picker = shownPicker();
    ASSERT_TRUE(picker);
    // In the first case the centre answers with status 0 and its own text, which is shown as it
    // is. In the second the connection closes without a reply, so there is no text to show and the
    // app supplies one.
    const struct {
        backend::Reply reply;
        const char* shown;
    } cases[] = {
        {backend::Reply::json(R"({"status":0,"msg":"乘客已存在","data":{}})"), "乘客已存在"},
        {backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络连接失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Routed anew in each pass, before the editor is confirmed, so the add meets this case's
        // reply.
        server.route("host.new", "POST", "/serviceapi/coach/addContacts", c.reply);
        tap(picker->btnAdd());
        fillEditor(picker->editor(), "王五", "210202200001011111", "13700000000");
        EXPECT_EQ(takeAlert(), c.shown);
        // Still the two from the setup: a passenger is listed only after the centre has accepted
        // the add.
        EXPECT_EQ(picker->tblLinkPersons()->numberOfRowsInSection(0), 2);
    }
    // Cancelling lets go of the editor and leaves the picker on top.
    tap(picker->btnAdd());
    tap(picker->editor()->btnCancel());
    EXPECT_FALSE(picker->editor());
    EXPECT_EQ(top(), picker);
}

TEST_F(PassengersTest, TheManagerSendsOnlyARealChangeWithAllFourValues) {
    auto manager = shownManager();
    ASSERT_EQ(manager->tblLinkPersons()->numberOfRowsInSection(0), 2);
    auto cell = row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0);
    EXPECT_TRUE(rowsFromInterfaceFile<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons()));
    tap(cell->btnEdit());
    auto editor = manager->editor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->lblTitle()->isHidden());
    EXPECT_EQ(editor->txtName()->text(), "张三");
    EXPECT_EQ(editor->view()->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_TRUE(render::snapshotScreen("coach_passenger_manager_editor", goldenOptions()));
    // Confirmed with the texts untouched: the panel closes as after a real edit, but no request
    // goes out.
    tap(editor->btnConfirm());
    EXPECT_FALSE(manager->editor());
    EXPECT_TRUE(requestsFor("/serviceapi/coach/updateContacts").empty()) << "nothing changed, nothing sent";

    // The row is asked for again instead of reusing the earlier cell, as the table may have made
    // new cells since.
    tap(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0)->btnEdit());
    // Only the mobile number differs, yet the request must carry the id, name, card number and
    // mobile together, and the uid as well.
    fillEditor(manager->editor(), "张三", "21020219900101123X", "13811112222");
    const auto sent = requestsFor("/serviceapi/coach/updateContacts");
    ASSERT_EQ(sent.size(), 1u);
    const base::Dictionary fields = formOf(sent[0]);
    EXPECT_EQ(fields["id"].stringValue(), *first.personId);
    EXPECT_EQ(fields["name"].stringValue(), "张三");
    EXPECT_EQ(fields["cardno"].stringValue(), "21020219900101123X");
    EXPECT_EQ(fields["mobile"].stringValue(), "13811112222");
    EXPECT_EQ(fields["uid"].stringValue(), "8801");
    EXPECT_EQ(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0)->lblMobile()->text(),
              "13811112222");

    // Replaces the reply after the successful edit, so only the second passenger's change is
    // refused.
    server.route("host.new", "POST", "/serviceapi/coach/updateContacts",
                 backend::Reply::json(R"({"status":0,"msg":"修改失败","data":{}})"));
    tap(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 1)->btnEdit());
    fillEditor(manager->editor(), "李四", "210202198805051234", "13900009999");
    EXPECT_EQ(takeAlert(), "修改失败");
    // The edited number is in the manager's own list even though the centre refused it; the alert
    // is what tells the user.
    EXPECT_EQ(manager->linkPersons()[1].mobile, "13900009999") << "listed until the next load";
}

TEST_F(PassengersTest, TheManagerListsItsPassengersUnderTheBarAndAboveTheAddButton) {
    auto manager = shownManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->titleImageViewName(), "bus_tickets_linkpersonmgr_title.png");
    EXPECT_EQ(manager->backImageName(), "bus_tickets_navbar_leftarrow_blue.png");
    EXPECT_TRUE(manager->wantsFullScreen());
    EXPECT_FALSE(manager->showTabBar());
    EXPECT_FALSE(manager->spinnerEnabled());
    EXPECT_EQ(manager->navBarBGImageName(), "bus_tickets_navbar_bg_alt_transparentIOS7.png");

    const ui::Rect bounds = manager->view()->bounds();
    const ui::Rect add = manager->btnAdd()->frame();
    // The button keeps 9 points below it, rounded down to a whole point. In a view 568 high with a
    // button of 40, its top is at 568 - 9 - 40 = 519.
    EXPECT_EQ(add.origin.y, std::floor(bounds.size.height - 9 - add.size.height));
    const ui::Rect list = manager->tblLinkPersons()->frame();
    // The 18 points are 9 below the button and 9 above it: with the same sizes the list ends at
    // 568 - 40 - 18 = 510, clear of the button at 519.
    EXPECT_EQ(list, ui::Rect(0, 0, bounds.size.width, bounds.size.height - add.size.height - 18));
    EXPECT_LE(list.maxY(), add.origin.y) << "the add button stays clear of the list";
    // The list itself starts at the top of the view, behind the bar; the inset of 64 and the
    // matching offset of -64 bring the first row out below it.
    EXPECT_EQ(manager->tblLinkPersons()->contentInset().top, 64);
    EXPECT_EQ(manager->tblLinkPersons()->contentOffset().y, -64) << "the first row starts below the bar";
    EXPECT_EQ(manager->tblLinkPersons()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).size.height, 120);

    // Stands in for a device with system 6.1 until the test ends, so it comes after the checks
    // made with the usual profile.
    ui::ScopedDeviceProfile older(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    // The inset has to be worked out again under the older profile, where it falls from 64 to 44.
    manager->updateLayout();
    EXPECT_EQ(manager->tblLinkPersons()->contentInset().top, 44);
    EXPECT_EQ(manager->navBarBGImageName(), "bus_tickets_navbar_bg_alt_transparent.png");
}

TEST_F(PassengersTest, DeletingAsksFirstAndCancelKeepsTheRow) {
    auto manager = shownManager();
    tap(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0)->btnDelete());
    auto asked = alerts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->alertTitleLabel()->text(), "确认");
    EXPECT_EQ(asked[0]->alertContentLabel()->text(), "确定删除该联系人?");
    ASSERT_TRUE(asked[0]->leftBtn());
    // The left button is the one that cancels: the question goes away, both rows stay and nothing
    // is sent.
    ui::TouchDriver::tap(*asked[0]->leftBtn());
    finish();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(manager->tblLinkPersons()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(requestsFor("/serviceapi/coach/deleteContacts").empty());

    tap(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0)->btnDelete());
    // Here closing the alert is the confirming answer, as the delete request that follows shows.
    closeAlerts();
    finish();
    const auto sent = requestsFor("/serviceapi/coach/deleteContacts");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(formOf(sent[0])["ids"].stringValue(), *first.personId);
    ASSERT_EQ(manager->tblLinkPersons()->numberOfRowsInSection(0), 1);
    // With the first passenger gone, 李四 moves up to row 0, so the next deletion aims at that row.
    EXPECT_EQ(manager->linkPersons()[0].name, "李四");

    // Set after the first deletion, which needed a working reply; from here on the connection
    // closes unanswered.
    server.route("host.new", "POST", "/serviceapi/coach/deleteContacts",
                 backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    tap(row<bus_tickets_LinkPersonMgr_TableViewCell>(manager->tblLinkPersons(), 0)->btnDelete());
    closeAlerts();
    finish();
    EXPECT_EQ(takeAlert(), "网络连接失败");
    // A row leaves the list only when the deletion succeeded, so the last passenger is still there
    // after the failure.
    EXPECT_EQ(manager->tblLinkPersons()->numberOfRowsInSection(0), 1);
}

TEST_F(PassengersTest, APassengerAddedInTheManagerIsListedFirstAndOfferedByThePickerNextTime) {
    auto manager = shownManager();
    tap(manager->btnAdd());
    fillEditor(manager->editor(), "王五", "210202200001011111", "13700000000");
    EXPECT_EQ(manager->linkPersons().front().name, "王五");
    // The manager is left before the form is made, so the picker below cannot lean on the screen
    // that did the adding.
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    auto orderForm = bus_tickets_SubmitOrder_ViewController::create();
    stack()->pushViewController(orderForm, ui::Animated::No);
    finish();
    tap(orderForm->btnPickPerson());
    auto picker = std::dynamic_pointer_cast<bus_tickets_PickLinkPerson_ViewController>(top());
    ASSERT_TRUE(picker);
    // Two from the setup and the one added in the manager.
    EXPECT_EQ(picker->tblLinkPersons()->numberOfRowsInSection(0), 3);
}

TEST_F(PassengersTest, TheManagerLoadedAgainAfterAMemoryWarningHasItsHiddenSpinnerAndItsList) {
    auto manager = shownManager();
    // Tests the pointers before their superviews, and takes the view as an argument so the same
    // check serves the first view and the reloaded one.
    const auto spinnerIn = [&](const std::shared_ptr<ui::View>& view) {
        return manager->spinnerView() && manager->spinnerShadow() && manager->spinnerView()->superview() == view &&
               manager->spinnerShadow()->superview() == view;
    };
    EXPECT_TRUE(spinnerIn(manager->view()));
    EXPECT_TRUE(manager->spinnerView()->isHidden());
    // Noted while the first view exists, for comparison with the spinner of the reloaded view.
    const ui::Point centre = manager->spinnerView()->center();

    // The manager must be covered first, as it is the covered screen that gives up its view at the
    // memory warning.
    manager->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    // Without this the checks below could pass on the old view and prove nothing about loading it
    // again.
    ASSERT_FALSE(manager->isViewLoaded());
    // Uncovering makes the manager appear, which loads a new view and fetches the list once more.
    manager->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    ASSERT_TRUE(manager->isViewLoaded());
    EXPECT_TRUE(spinnerIn(manager->view())) << "the reloaded view has its own spinner";
    EXPECT_TRUE(manager->spinnerView()->isHidden());
    EXPECT_EQ(manager->spinnerView()->center(), centre) << "placed as the first time";
    EXPECT_EQ(manager->tblLinkPersons()->numberOfRowsInSection(0), 2) << "loaded again as it appears";
}
