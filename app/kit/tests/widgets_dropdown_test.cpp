// The drop-down field, the filter menu and the search bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/tests/widgets_fixture.h"
#include "app/kit/widgets/DropDownV.h"
#include "app/kit/widgets/KTCustomSiftView.h"
#include "app/kit/widgets/QVSearchBarV.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace widgets_test {
namespace {

// Drives a drop-down field, a filter menu and a search bar with simulated taps, focus and row
// choices, then reads back their frames, texts, callbacks and logged animations. The drop-down
// tests share one path: rows go in through setTableArray, reloadTv takes them up, dropdown opens
// the list, and a choice fills the field, calls back and closes. The menu tests hang a panel from
// a button in a bar and step the virtual clock past the closing animation before expecting the
// menu to be gone. Expected numbers follow from the frames given at creation and a closed field
// height of 44.
base::Value record(const std::string& province, const std::string& cityName, const std::string& city) {
    return base::Value(base::Dictionary{{"province", province}, {"city_name", cityName}, {"city", city}});
}

// The three values of a record all differ, so the text of a cell tells which key was read: row 1
// gives 浙江 for province, 杭州市 for city_name and 浙A for city.
base::Array records() {
    return {record("江苏", "南京市", "苏A"), record("浙江", "杭州市", "浙A"), record("广东", "广州市", "粤A")};
}

class DropDownTest : public WidgetsTest {
protected:
    // A drop-down on a screen with a view above it, so coming to the front
    // shows; made with the type as its drop string, and of that drop type
    // as its owners make it.
    std::shared_ptr<DropDownV> makeDropDown(std::optional<std::string> type) {
        // Without a type the two-argument form is left out altogether, which gives the plain field
        // that has no button over it and no picture at its right.
        auto drop = type ? DropDownV::create({10, 80, 300, 200}, type) : DropDownV::create({10, 80, 300, 200});
        // The string given to create does not choose what the rows show. Without this call a
        // drop-down made with "1" would still list the city key and call the JHCity callback.
        if (type) drop->setDropTypeStr(*type);
        window->addSubview(drop);
        window->addSubview(ui::View::create({0, 300, 320, 50}));
        return drop;
    }
};

// The frame given at creation is the open one. Closed, the view keeps its origin and width but
// shrinks to the 44 of the field, and the list gets what is left when open: 200 − 44 = 156.
TEST_F(DropDownTest, starts_closed_at_field_height_keeping_the_open_height) {
    auto drop = makeDropDown("1");
    EXPECT_EQ(drop->frame(), ui::Rect(10, 80, 300, 44));
    EXPECT_EQ(drop->frameHeight(), 200);
    EXPECT_EQ(drop->tabheight(), 156);
    EXPECT_FALSE(drop->showList());
    EXPECT_TRUE(drop->tv()->isHidden());
    // The list waits directly below the field, in the drop-down's own coordinates, with no height.
    // Opening therefore changes its height and not its origin.
    EXPECT_EQ(drop->tv()->frame(), ui::Rect(0, 44, 300, 0));
    EXPECT_EQ(drop->textField()->frame(), ui::Rect(0, 0, 300, 44));
    EXPECT_EQ(drop->textField()->font(), ui::Font::systemFontOfSize(14));
    EXPECT_EQ(drop->textField()->leftViewMode(), ui::TextFieldViewMode::Always);
    // The side views are the control factory's: a clear, empty, dark-grey
    // label in the house font and a clear picture view.
    auto left = std::dynamic_pointer_cast<ui::Label>(drop->textField()->leftView());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->frame(), ui::Rect(0, 0, 15, 44));
    EXPECT_TRUE(left->text().empty());
    EXPECT_EQ(left->textColor(), ui::Color::darkGrayColor());
    EXPECT_EQ(left->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(left->font().fontName(), "Helvetica Neue");
    auto right = std::dynamic_pointer_cast<ui::ImageView>(drop->textField()->rightView());
    ASSERT_TRUE(right);
    // The picture is centred in the height of the field: (44 − 36) / 2 = 4.
    EXPECT_EQ(right->frame(), ui::Rect(0, 4, 36, 36));
    EXPECT_EQ(right->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(right->image()->name(), "IIIegal");
    EXPECT_EQ(drop->tv()->separatorStyle(), ui::SeparatorStyle::SingleLine);
}

// The tap goes through the button and not through dropdown(), so this also covers the wiring
// between the two. No time is advanced: the frames hold their end values as soon as the animation
// is committed.
TEST_F(DropDownTest, a_tap_on_the_field_opens_the_list_in_front_with_a_linear_animation) {
    auto drop = makeDropDown("2");
    ASSERT_TRUE(ui::TouchDriver::tap(*drop->openButton()));

    EXPECT_TRUE(drop->showList());
    EXPECT_FALSE(drop->tv()->isHidden());
    EXPECT_EQ(drop->frame(), ui::Rect(10, 80, 300, 200));
    // Field and list together fill the open frame: 44 + 156 = 200.
    EXPECT_EQ(drop->tv()->frame(), ui::Rect(0, 44, 300, 156));
    EXPECT_EQ(window->subviews().back(), drop);
    // The field is not edited: the button over it takes the touch.
    EXPECT_FALSE(drop->textField()->isFirstResponder());
    // Begin-and-commit animations are logged apart from block animations, so this picks out the
    // resize alone. Exactly one record means that field, list and outer frame moved in a single
    // animation.
    const auto commits = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewCommit);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].name, "ResizeForKeyBoard");
    EXPECT_EQ(commits[0].options, ui::animation_option::kCurveLinear);

    // Opening an open list changes nothing.
    window->addSubview(ui::View::create({0, 0, 10, 10}));
    // The small view just added is now in front. A second opening that did its work again would
    // bring the drop-down forward and log a second commit, and the two checks below would catch
    // either.
    drop->dropdown();
    EXPECT_EQ(ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewCommit).size(), 1u);
    EXPECT_NE(window->subviews().back(), drop);
}

// One drop type with what choosing row 1 must produce. The type decides both the text shown and
// the callback that is called.
struct ChoiceCase {
    std::string type;
    std::string shown;       // the field's text after choosing row 1
    std::string callback;    // the callback that must hear of it
};

class DropDownChoiceTest : public DropDownTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Runs once for each drop type. Row 1 is used rather than row 0 so that a choice which ignored the
// index and took the first row would fail.
TEST_P(DropDownChoiceTest, choosing_a_row_fills_the_field_calls_its_callback_and_closes) {
    const ChoiceCase& c = GetParam();
    auto drop = makeDropDown(c.type);
    // Type "3" lists plain strings, while the other types list records and pick one key to show.
    drop->setTableArray(c.type == "3" ? base::Array{"1层", "2层", "3层"} : records());
    std::vector<std::string> heard;
    base::Value received;
    auto hear = [&](const std::string& name) {
        // The name is copied because it is a parameter that ends when hear returns. The two locals
        // are held by reference, so the four callbacks write into the same list and the same
        // value.
        return [&, name](const base::Value& v) {
            heard.push_back(name);
            received = v;
        };
    };
    // All four callbacks are set, not just the expected one, so a call to the wrong one shows up
    // in the list instead of passing unnoticed.
    drop->setProvince(hear("province"));
    drop->setCity(hear("city"));
    drop->setFloor(hear("floor"));
    drop->setJHCity(hear("JHCity"));
    drop->reloadTv();
    drop->dropdown();
    // Layout has to run before the cell is asked for, since the next checks need a live cell for
    // row 1 in the opened list.
    drop->layoutIfNeeded();

    EXPECT_EQ(drop->tv()->rectForRowAtIndexPath({0, 1}).size.height, DropDownV::kRowHeight);
    auto cell = drop->tv()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), c.shown);
    ASSERT_TRUE(ui::TableDriver::tapRow(drop->tv(), {0, 1}));

    EXPECT_EQ(drop->textField()->text(), c.shown);
    // Comparing the whole list checks three things at once: the right callback ran, it ran once,
    // and no other ran.
    EXPECT_EQ(heard, std::vector<std::string>{c.callback});
    // A floor callback gets the string itself. The others get the whole record whatever key was
    // shown: type "7" fills the field with 浙A, yet its callback can still read 浙江 under province.
    if (c.type == "3") {
        EXPECT_EQ(received, base::Value(c.shown));
    } else {
        // A missing key gives a null pointer, which becomes an empty string here, so the check
        // fails with a readable message instead of dereferencing null.
        EXPECT_EQ(received.findString("province") ? *received.findString("province") : "", "浙江");
    }
    EXPECT_FALSE(drop->showList());
    EXPECT_TRUE(drop->tv()->isHidden());
    EXPECT_EQ(drop->frame().size.height, 44);
    EXPECT_EQ(drop->tv()->frame().size.height, 0);
}

// The same row 1 read four ways: "1" takes province, "2" city_name, "7" city, and "3" the list's
// own string.
INSTANTIATE_TEST_SUITE_P(EachDropType, DropDownChoiceTest,
                         ::testing::Values(ChoiceCase{"1", "浙江", "province"}, ChoiceCase{"2", "杭州市", "city"},
                                           ChoiceCase{"3", "2层", "floor"}, ChoiceCase{"7", "浙A", "JHCity"}));

// Type "1" would call the province callback, which is left unset. The choice must skip the empty
// callback and still finish filling and closing.
TEST_F(DropDownTest, a_choice_without_its_callback_still_fills_the_field_and_closes) {
    auto drop = makeDropDown("1");
    drop->setTableArray(records());
    // FAIL returns from the function around it, which works here because the lambda returns void.
    drop->setCity([](const base::Value&) { FAIL() << "another type's callback ran"; });
    drop->reloadTv();
    drop->dropdown();
    drop->tv()->userSelectRow({0, 2});
    EXPECT_EQ(drop->textField()->text(), "广东");
    EXPECT_FALSE(drop->showList());
}

// Follows one drop-down through both states. First the string is known only from create, so rows
// and callback are those of the city key; then the type is set and both switch to province.
TEST_F(DropDownTest, the_drop_string_alone_leaves_the_rows_showing_city_until_a_type_is_set) {
    auto drop = DropDownV::create({10, 80, 300, 200}, "1");
    window->addSubview(drop);
    drop->setTableArray(records());
    std::vector<std::string> heard;
    drop->setProvince([&](const base::Value&) { heard.push_back("province"); });
    drop->setJHCity([&](const base::Value&) { heard.push_back("JHCity"); });
    drop->reloadTv();
    drop->dropdown();
    drop->layoutIfNeeded();
    EXPECT_EQ(drop->tv()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "苏A");
    drop->tv()->userSelectRow({0, 0});
    EXPECT_EQ(drop->textField()->text(), "苏A");
    EXPECT_EQ(heard, std::vector<std::string>{"JHCity"});

    // The type is changed before reloadTv, so that the rows are rebuilt under it. The choice above
    // had closed the list, hence the second dropdown().
    drop->setDropTypeStr("1");
    drop->reloadTv();
    drop->dropdown();
    drop->tv()->userSelectRow({0, 1});
    EXPECT_EQ(drop->textField()->text(), "浙江");
    // The list is not cleared between the two choices, so it shows that each choice made one call
    // and in which order.
    EXPECT_EQ(heard, (std::vector<std::string>{"JHCity", "province"}));
}

// With no button over the field, touches reach the field itself and start editing. Opening and
// closing are then left to calls of dropdown and hideTv.
TEST_F(DropDownTest, the_plain_field_opens_only_when_its_owner_asks) {
    auto drop = makeDropDown(std::nullopt);
    EXPECT_FALSE(drop->openButton());
    EXPECT_FALSE(drop->textField()->rightView());
    EXPECT_EQ(drop->tv()->separatorStyle(), ui::SeparatorStyle::None);

    ASSERT_TRUE(ui::TextInputDriver::focus(drop->textField()));
    EXPECT_TRUE(drop->textField()->isFirstResponder());
    EXPECT_FALSE(drop->showList());

    drop->dropdown();
    EXPECT_TRUE(drop->showList());
    EXPECT_EQ(drop->frame().size.height, 200);
    drop->hideTv();
    EXPECT_EQ(drop->frame().size.height, 44);

    // A choice fills the field and closes the list; the editing goes on.
    drop->setTableArray(records());
    drop->reloadTv();
    drop->dropdown();
    drop->tv()->userSelectRow({0, 0});
    // No type was ever set, so the row shows its city value, as with the drop string alone.
    EXPECT_EQ(drop->textField()->text(), "苏A");
    EXPECT_FALSE(drop->showList());
    EXPECT_TRUE(drop->textField()->isFirstResponder());
}

// A reused cell still has the subviews of its earlier row. If a line were added each time a row is
// filled, cells would gather more of them as the list scrolls.
TEST_F(DropDownTest, reused_cells_keep_one_bottom_line) {
    auto drop = makeDropDown("3");
    base::Array floors;
    for (int i = 0; i < 30; ++i) floors.push_back(base::Value(std::to_string(i) + "层"));
    drop->setTableArray(floors);
    drop->reloadTv();
    drop->dropdown();
    drop->layoutIfNeeded();
    // 35 * 20 = 700 points is far more than the 156 the list shows, so the rows first laid out are
    // well out of sight and their cells can serve later rows.
    drop->tv()->setContentOffset({0, 35 * 20});
    drop->layoutIfNeeded();
    // Without this guard an empty list of cells would skip the loop and pass with nothing checked.
    ASSERT_FALSE(drop->tv()->visibleCells().empty());
    for (const auto& cell : drop->tv()->visibleCells()) {
        std::size_t lines = 0;
        // The comparison adds 1 for a match and 0 otherwise, so this counts the line views of the
        // cell.
        for (const auto& v : cell->subviews()) lines += v->name() == "dropdown.rowLine";
        EXPECT_EQ(lines, 1u) << cell->textLabel()->text();
    }
}

// --- the filter menu -------------------------------------------------------

class SiftDelegate : public KTCustomSiftViewDelegate {
public:
    // Keeps the indexes in order of arrival, so a test can tell no choice from one choice and from
    // a repeated one.
    void siftView(KTCustomSiftView&, long index) override { chosen.push_back(index); }
    std::vector<long> chosen;
};

// Builds the surroundings the menu takes its place from. The button lies at y 4 inside a bar at y
// 20, so its place in the window, 24, is not the y of its own frame.
class SiftTest : public WidgetsTest {
protected:
    SiftTest() {
        bar = ui::View::create({0, 20, 320, 44});
        window->addSubview(bar);
        filterButton = ui::Button::create({260, 4, 50, 36});
        bar->addSubview(filterButton);
        screen = ui::View::create({0, 64, 320, 504});
        window->addSubview(screen);
    }

    std::shared_ptr<KTCustomSiftView> showMenu() {
        // Three titles but two pictures: the third entry must come out with its title and no
        // picture, without reading past the end of the shorter list.
        auto menu = KTCustomSiftView::create({"全部", "国内", "国际"}, {"smallSearch", "Public_SureOK_Image"}, filterButton);
        menu->setDelegate(delegate);
        menu->showInView(window);
        return menu;
    }

    std::shared_ptr<ui::View> bar, screen;
    std::shared_ptr<ui::Button> filterButton;
    // The fixture holds the delegate for the length of a test, and a test can let go of it through
    // reset().
    std::shared_ptr<SiftDelegate> delegate = std::make_shared<SiftDelegate>();
};

// The panel is 155 wide and ends at the right edge of the window: 165 + 155 = 320. Its height is
// the three entries of 45 and a strip of 10 above them, 145 in all.
TEST_F(SiftTest, shows_its_entries_under_the_button_and_fades_in) {
    auto menu = showMenu();
    EXPECT_EQ(menu->superview(), window);
    EXPECT_EQ(menu->frame(), window->bounds());
    // y of the button in the window (24) + its height (36) − 15.
    EXPECT_EQ(menu->backView()->frame(), ui::Rect(165, 45, 155, 3 * 45 + 10));
    EXPECT_EQ(menu->backImageView()->frame(), ui::Rect(0, 0, 155, 145));
    EXPECT_EQ(menu->backImageView()->image()->capInsets(), ui::EdgeInsets(14, 5, 5, 10));
    // The end value is set when the animation starts, so alpha reads 1 without advancing the
    // clock. That there was a fade shows only in the logged duration below.
    EXPECT_EQ(menu->backView()->alpha(), 1);
    EXPECT_EQ(blockDurations(), std::vector<double>{0.3});

    std::vector<std::string> images;
    for (long i = 0; i < 3; ++i) {
        auto button = menu->buttonAtIndex(i);
        ASSERT_TRUE(button);
        // Entries start below the strip of 10, so their tops are at 10, 55 and 100, and the last
        // ends at 145, the height of the panel.
        EXPECT_EQ(button->frame(), ui::Rect(0, i * 45.0 + 10, 155, 45));
        EXPECT_EQ(button->currentTitle(), menu->titleArr()[static_cast<std::size_t>(i)]);
        // An entry without a picture gives a null image. The word none stands in for it, so all
        // three can be compared in one list.
        images.push_back(button->currentImage() ? button->currentImage()->name() : "none");
    }
    EXPECT_EQ(images, (std::vector<std::string>{"smallSearch", "Public_SureOK_Image", "none"}));

    std::vector<ui::Rect> separators;
    for (const auto& v : menu->backView()->subviews()) {
        if (v->name() == "sift.separator") separators.push_back(v->frame());
    }
    // Lines stand at the tops of entries 1 and 2, with none above the first or below the last: two
    // lines for three entries.
    EXPECT_EQ(separators, (std::vector<ui::Rect>{{10, 55, 155, 0.5}, {10, 100, 155, 0.5}}));
}

TEST_F(SiftTest, separators_are_thicker_on_the_largest_screen_mode) {
    // The profile is in force until the end of this scope, so it has to be set before the menu is
    // created, which is when the separators are made. The menu need not be shown for that.
    ui::ScopedDeviceProfile large(ui::DeviceProfile::iPhone55Inch());
    auto menu = KTCustomSiftView::create({"a", "b"}, {}, filterButton);
    std::vector<double> heights;
    for (const auto& v : menu->backView()->subviews()) {
        if (v->name() == "sift.separator") heights.push_back(v->frame().size.height);
    }
    EXPECT_EQ(heights, std::vector<double>{0.75}) << "one separator between the two entries";
}

// The delegate hears of the choice at once, while the menu is still in the window. Removal waits
// for the 0.3 second fade, so code run from the delegate still finds the menu in place.
TEST_F(SiftTest, an_entry_tap_tells_the_delegate_then_the_menu_leaves) {
    auto menu = showMenu();
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->buttonAtIndex(1)));
    EXPECT_EQ(delegate->chosen, std::vector<long>{1});
    EXPECT_EQ(menu->superview(), window) << "it leaves once the closing animation ends";
    EXPECT_EQ(menu->backView()->alpha(), 0);
    // The virtual clock has to be moved by the length of the fade, or the removal that follows it
    // would not have run.
    loop.advance(0.3);
    EXPECT_FALSE(menu->superview());
    EXPECT_EQ(menu->clearView()->frame(), ui::Rect(0, 0, 320, 0));
}

TEST_F(SiftTest, a_tap_beside_the_panel_closes_without_a_choice) {
    auto menu = showMenu();
    // The panel covers x 165 to 320 and y 45 to 190, so (40, 400) is well outside it but inside
    // the menu, which fills the window.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(40, 400)));
    loop.advance(0.3);
    EXPECT_FALSE(menu->superview());
    EXPECT_TRUE(delegate->chosen.empty());
}

TEST_F(SiftTest, an_inactive_entry_ignores_taps_until_made_active) {
    auto menu = showMenu();
    menu->setInactiveButtonIndex(2);
    menu->setInactiveButtonIndex(9);  // no such entry: ignored
    EXPECT_EQ(menu->buttonAtIndex(2)->alpha(), 0.5);
    // Tapped by point, with the result left unchecked, because an inactive entry need not take the
    // touch. With the panel at (165, 45) and entry 2 at y 100, the point is (242.5, 167.5).
    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*menu->buttonAtIndex(2)));
    EXPECT_TRUE(delegate->chosen.empty());

    menu->setActiveButtonIndex(2);
    EXPECT_EQ(menu->buttonAtIndex(2)->alpha(), 1);
    // This tap also shows that the earlier one did not close the menu, since the entry is still
    // there to be tapped.
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->buttonAtIndex(2)));
    EXPECT_EQ(delegate->chosen, std::vector<long>{2});
}

// The choice finds nobody to tell, and closing must not depend on that: the menu still fades and
// leaves the window.
TEST_F(SiftTest, a_choice_after_the_delegate_has_gone_still_closes_the_menu) {
    auto menu = showMenu();
    delegate.reset();
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->buttonAtIndex(0)));
    loop.advance(0.3);
    EXPECT_FALSE(menu->superview());
}

// --- the search bar ----------------------------------------------------------

TEST_F(WidgetsTest, the_search_bar_centres_its_field_on_the_picture_and_focuses_on_a_tap) {
    auto bar = QVSearchBarV::initWithFrame({0, 64, 320, 44});
    window->addSubview(bar);
    EXPECT_EQ(bar->backgroundColor(), ui::Color::grey255(235));
    // The picture is inset by 15 at each side and by 7 above and below: 320 − 30 = 290 and 44 − 14
    // = 30. The field has the same height of 30.
    EXPECT_EQ(bar->fieldImage()->frame(), ui::Rect(15, 7, 290, 30));
    EXPECT_EQ(bar->fieldImage()->image()->name(), "generalSearch");
    EXPECT_EQ(bar->searchIcon()->frame(), ui::Rect(15, 7, 15, 15));
    EXPECT_EQ(bar->searchIcon()->image()->name(), "smallSearch");

    auto field = bar->searchT();
    EXPECT_EQ(field->frame(), ui::Rect(30, 0, 260, 30));
    EXPECT_EQ(field->tag(), QVSearchBarV::kFieldTag);
    // Together with the check above this fixes kFieldTag at 100, so code that looks the field up
    // by the bare number keeps working.
    EXPECT_EQ(bar->viewWithTag(100), field);
    EXPECT_EQ(field->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(field->font().pointSize(), 18);
    EXPECT_EQ(field->textColor(), ui::Color::colorWithWhite(0.2, 1));
    // The bar is cast to the delegate interface before comparing, because the address of a base
    // part can differ from that of the whole object.
    EXPECT_EQ(field->delegate().get(), static_cast<ui::TextFieldDelegate*>(bar.get()));

    ASSERT_TRUE(ui::TouchDriver::tap(*field));
    EXPECT_TRUE(field->isFirstResponder());
}

}  // namespace
}  // namespace widgets_test
