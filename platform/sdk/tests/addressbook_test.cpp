#include "platform/sdk/addressbook/AddressBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/foundation/Bundle.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/addressbook/NewPersonViewController.h"
#include "platform/sdk/addressbook/PeoplePicker.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::AddressBook;
using sdk::NewPersonViewController;
using sdk::Person;

// A screen that pushes the new-contact screen and saves what comes back,
// as the code scanner does.
class ContactScreen : public ui::ViewController, public sdk::NewPersonViewControllerDelegate {
public:
    static std::shared_ptr<ContactScreen> create() { return std::shared_ptr<ContactScreen>(new ContactScreen()); }
    // A cancel arrives as a null person. It is noted like any other answer, so the tests can count
    // answers, but nothing is added to the book.
    void newPersonViewControllerDidComplete(NewPersonViewController&, const std::shared_ptr<Person>& person) override {
        answers.push_back(person);
        if (person) {
            book->addRecord(person);
            // Adding alone leaves the person in this book object; the save is what makes it show
            // up in savedPeople().
            book->save();
        }
        // The delegate, as the presenter, takes the contact screen off the stack. The tests rely
        // on this when they expect this screen on top again.
        navigationController()->popViewControllerAnimated(ui::Animated::Yes);
    }
    std::shared_ptr<AddressBook> book = AddressBook::create();
    std::vector<std::shared_ptr<Person>> answers;
};

class AddressBookTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the loop and the four-inch device
    // profile are in force before the window is created. The reset comes first so that nothing
    // left from another test reaches the new window.
    AddressBookTest() {
        resetAll();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        screen = ContactScreen::create();
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        loop.settle();
    }
    // Runs before the members are destroyed, so the loop and the device profile still exist during
    // the reset.
    ~AddressBookTest() override { resetAll(); }
    // Posted work, then a second of the clock for the push and pop transitions.
    void finishTransitions() {
        loop.settle();
        loop.advance(1);
        // Runs whatever the end of the transitions has posted in its turn.
        loop.settle();
    }
    static void resetAll() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        AddressBook::resetForTesting();
        NewPersonViewController::resetForTesting();
        sdk::PeoplePickerNavigationController::resetForTesting();
    }
    // The delegate is set before the push, because a scripted answer comes while the transitions
    // finish. In that case the returned screen has already been popped; without a script it is on
    // top and waits.
    std::shared_ptr<NewPersonViewController> pushNewPerson(const std::shared_ptr<Person>& person) {
        auto contact = NewPersonViewController::create();
        contact->setDisplayedPerson(person);
        contact->setNewPersonViewDelegate(screen);
        navigation->pushViewController(contact, ui::Animated::Yes);
        finishTransitions();
        return contact;
    }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ContactScreen> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(AddressBookTest, a_person_keeps_texts_and_replaces_a_multi_value_whole) {
    auto person = Person::create();
    person->setValue(sdk::PersonProperty::FirstName, "张三");
    person->setMultiValue(sdk::PersonMultiProperty::Phone, {{std::string(sdk::kPersonPhoneMobileLabel), base::Value("1")}});
    // The second call replaces the list and does not append to it, so one entry with "2" is
    // expected below, not "1" and "2".
    person->setMultiValue(sdk::PersonMultiProperty::Phone, {{std::string(sdk::kPersonPhoneMobileLabel), base::Value("2")}});
    EXPECT_EQ(person->value(sdk::PersonProperty::FirstName), "张三");
    // A text that was never set reads as nullopt, while a multi-value that was never set reads as
    // an empty list.
    EXPECT_EQ(person->value(sdk::PersonProperty::Organization), std::nullopt);
    EXPECT_EQ(person->multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("2")}}));
    EXPECT_TRUE(person->multiValue(sdk::PersonMultiProperty::Email).empty());
}

TEST_F(AddressBookTest, added_records_reach_the_device_only_when_the_book_is_saved) {
    auto book = AddressBook::create();
    auto person = Person::create();
    // A null record is refused and leaves no trace in the log: the three calls here give just two
    // "add" entries at the end.
    EXPECT_FALSE(book->addRecord(nullptr));
    EXPECT_TRUE(book->addRecord(person));
    // Adding the same person again succeeds and is logged, yet the saved list holds that person
    // once.
    EXPECT_TRUE(book->addRecord(person));
    EXPECT_TRUE(book->hasUnsavedChanges());
    EXPECT_TRUE(AddressBook::savedPeople().empty());
    EXPECT_TRUE(book->save());
    EXPECT_FALSE(book->hasUnsavedChanges());
    EXPECT_EQ(AddressBook::savedPeople(), (std::vector<std::shared_ptr<Person>>{person}));
    EXPECT_EQ(sdk::StandInLog::shared().names(AddressBook::kFacility), (std::vector<std::string>{"add", "add", "save"}));
}

TEST_F(AddressBookTest, the_new_contact_screen_reports_the_person_on_save_and_nothing_on_cancel) {
    auto person = Person::create();
    person->setValue(sdk::PersonProperty::FirstName, "张三");

    // The script serves one screen. The push after the next one finds nothing scripted and stays
    // open.
    NewPersonViewController::scriptAnswer(sdk::NewPersonAnswer::Cancel);
    pushNewPerson(person);
    // The cancel is reported as one null answer, and the screen has been popped again by its
    // delegate.
    EXPECT_EQ(screen->answers, (std::vector<std::shared_ptr<Person>>{nullptr}));
    EXPECT_EQ(navigation->topViewController(), screen);

    auto contact = pushNewPerson(person);  // nothing scripted: waits for the user
    // Still the one answer from the cancelled screen, which shows that the second screen has not
    // answered by itself.
    EXPECT_EQ(screen->answers.size(), 1u);
    contact->save();
    // Comes after the save, so it must change nothing: no further answer and no third
    // "newPersonFinished" in the log.
    contact->cancel();  // a screen answers once
    finishTransitions();
    EXPECT_EQ(screen->answers, (std::vector<std::shared_ptr<Person>>{nullptr, person}));
    EXPECT_EQ(AddressBook::savedPeople(), (std::vector<std::shared_ptr<Person>>{person}));
    EXPECT_EQ(navigation->topViewController(), screen);
    // The first pair belongs to the cancelled screen and has no "add" after it. For the second
    // screen "newPersonFinished" precedes "add" and "save", because the book is changed from
    // within the delegate call.
    EXPECT_EQ(sdk::StandInLog::shared().names(AddressBook::kFacility),
              (std::vector<std::string>{"newPerson", "newPersonFinished", "newPerson", "newPersonFinished", "add",
                                        "save"}));
}

// A screen that presents the people picker and records the delegate calls;
// it dismisses the picker on a cancel, and on a chosen phone when told to.
class PickerScreen : public ui::ViewController, public sdk::PeoplePickerNavigationControllerDelegate {
public:
    static std::shared_ptr<PickerScreen> create() { return std::shared_ptr<PickerScreen>(new PickerScreen()); }
    // Each callback adds its own kind of text to the one list, so a test can check both which
    // callbacks came and in what order.
    void peoplePickerDidSelectPerson(sdk::PeoplePickerNavigationController&, const std::shared_ptr<Person>& p) override {
        calls.push_back("person " + sdk::personDisplayName(*p));
    }
    void peoplePickerDidSelectPersonProperty(sdk::PeoplePickerNavigationController&, const std::shared_ptr<Person>& p,
                                             sdk::PersonMultiProperty, sdk::MultiValueIdentifier id) override {
        calls.push_back("phone " + sdk::personDisplayName(*p) + " " + std::to_string(id));
        // With the flag off the picker stays presented after a phone was chosen, which lets a test
        // check that the picker does not close itself.
        if (dismissOnPhone) dismissViewControllerAnimated(ui::Animated::Yes);
    }
    bool peoplePickerShouldContinueAfterSelectingPerson(sdk::PeoplePickerNavigationController&,
                                                        const std::shared_ptr<Person>&) override {
        calls.push_back("continue person");
        // True lets the picker go on to the person's phones, where the test then picks one.
        return true;
    }
    bool peoplePickerShouldContinueAfterSelectingPersonProperty(sdk::PeoplePickerNavigationController&,
                                                                const std::shared_ptr<Person>&, sdk::PersonMultiProperty,
                                                                sdk::MultiValueIdentifier id) override {
        calls.push_back("continue phone " + std::to_string(id));
        return false;
    }
    void peoplePickerNavigationControllerDidCancel(sdk::PeoplePickerNavigationController&) override {
        calls.push_back("cancel");
        // The cancel only tells the delegate; closing the picker is done here.
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
    std::vector<std::string> calls;
    bool dismissOnPhone = true;
};

class PeoplePickerTest : public AddressBookTest {
protected:
    // The base constructor has already reset everything and set up the window, so the two people
    // are the first ones saved. Each has a book of its own, so the log begins with "add", "save",
    // "add", "save", which one of the tests expects.
    PeoplePickerTest() {
        zhang = savedPerson("张", "三", {"138-0000-1111", "010-1234"});
        li = savedPerson("李", "四", {});
        picker_screen = PickerScreen::create();
        navigation->pushViewController(picker_screen, ui::Animated::No);
        finishTransitions();
    }
    static std::shared_ptr<Person> savedPerson(const std::string& family, const std::string& given,
                                               const std::vector<std::string>& phones) {
        auto person = Person::create();
        person->setValue(sdk::PersonProperty::LastName, family);
        person->setValue(sdk::PersonProperty::FirstName, given);
        sdk::MultiValue numbers;
        // Every number gets the mobile label, so the numbers differ by position: for the first
        // person 0 is "138-0000-1111" and 1 is "010-1234".
        for (const auto& phone : phones) numbers.push_back({std::string(sdk::kPersonPhoneMobileLabel), base::Value(phone)});
        // Without numbers the property is left unset, not set to an empty list.
        if (!phones.empty()) person->setMultiValue(sdk::PersonMultiProperty::Phone, numbers);
        auto book = AddressBook::create();
        book->addRecord(person);
        book->save();
        return person;
    }
    // The delegate and the predicate are in place before the picker is presented. A predicate that
    // is false for everybody means that no person can be chosen whole, so picking one opens the
    // person's own screen.
    std::shared_ptr<sdk::PeoplePickerNavigationController> presentPicker(bool withFalsePredicate) {
        auto picker = sdk::PeoplePickerNavigationController::create();
        picker->setPeoplePickerDelegate(picker_screen);
        if (withFalsePredicate) picker->setPredicateForSelectionOfPerson([](const Person&) { return false; });
        picker_screen->presentViewController(picker, ui::Animated::Yes);
        finishTransitions();
        return picker;
    }
    std::shared_ptr<Person> zhang, li;
    std::shared_ptr<PickerScreen> picker_screen;
};

TEST_F(PeoplePickerTest, a_false_person_predicate_opens_the_person_whose_phone_the_delegate_receives) {
    auto picker = presentPicker(true);
    sdk::PeoplePickerDriver driver(picker);
    // A phone can be picked only while a person's screen is on top, so the driver refuses here.
    EXPECT_FALSE(driver.pickPhone(0)) << "the list is on top";
    ASSERT_TRUE(driver.pickPerson(zhang));
    finishTransitions();
    auto person = std::dynamic_pointer_cast<sdk::PersonViewController>(picker->topViewController());
    ASSERT_TRUE(person);
    EXPECT_EQ(person->displayedPerson(), zhang);
    // The person has two numbers, at 0 and 1, so 2 is out of range and must not reach the
    // delegate.
    EXPECT_FALSE(driver.pickPhone(2)) << "no third number";
    picker_screen->dismissOnPhone = false;
    ASSERT_TRUE(driver.pickPhone(1));
    // The refused picks left no entry, and opening the person was not reported as a selection
    // either.
    EXPECT_EQ(picker_screen->calls, (std::vector<std::string>{"phone 张三 1"}));
    EXPECT_EQ(navigation->presentedViewController(), picker) << "the picker waits for its presenter";
    // The identifier given to the delegate leads back to the number: 1 finds the second entry, and
    // -1 finds none.
    EXPECT_EQ(sdk::multiValueEntry(zhang->multiValue(sdk::PersonMultiProperty::Phone), 1)->value, base::Value("010-1234"));
    EXPECT_FALSE(sdk::multiValueEntry(zhang->multiValue(sdk::PersonMultiProperty::Phone), -1));
}

TEST_F(PeoplePickerTest, without_a_predicate_the_person_is_chosen_whole_and_cancel_tells_the_delegate) {
    auto picker = presentPicker(false);
    sdk::PeoplePickerDriver driver(picker);
    ASSERT_TRUE(driver.pickPerson(li));
    finishTransitions();
    // The list is still the picker's only screen: choosing a person whole pushes nothing.
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    ASSERT_TRUE(driver.cancel());
    finishTransitions();
    EXPECT_EQ(picker_screen->calls, (std::vector<std::string>{"person 李四", "cancel"}));
    // Gone because the host screen dismissed it in the cancel callback.
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(sdk::StandInLog::shared().names(AddressBook::kFacility),
              (std::vector<std::string>{"add", "save", "add", "save", "peoplePicker", "peoplePickerPerson",
                                        "peoplePickerCancel"}));
}

TEST_F(PeoplePickerTest, on_earlier_systems_the_delegate_is_asked_whether_to_continue) {
    // Set before the picker is created and presented, so the whole run uses the earlier behaviour.
    sdk::PeoplePickerNavigationController::setSystem(sdk::PeoplePickerSystem::Earlier);
    auto picker = presentPicker(true);
    sdk::PeoplePickerDriver driver(picker);
    ASSERT_TRUE(driver.pickPerson(zhang));
    finishTransitions();
    ASSERT_TRUE(driver.pickPhone(0));
    // Both questions come in order, and neither of the two selection callbacks is used. The
    // predicate passed above is false for everybody, but the delegate is still asked about the
    // person.
    EXPECT_EQ(picker_screen->calls, (std::vector<std::string>{"continue person", "continue phone 0"}));
}

}  // namespace

namespace {

// Two named contacts and one entry without a name.
constexpr const char* kSampleContacts = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>lastName</key><string>王</string><key>firstName</key><string>芳</string>
  <key>phones</key><array><dict><key>number</key><string>13800000002</string></dict></array></dict>
<dict><key>phones</key><array><dict><key>number</key><string>110</string></dict></array></dict>
<dict><key>organization</key><string>市民服务热线</string>
  <key>phones</key><array><dict><key>label</key><string>_$!&lt;Work&gt;!$_</string><key>number</key><string>12345</string></dict></array></dict>
</array></plist>)";

// The list has three entries, and the middle one has a number but no name, so two are added. With
// the two people of the fixture that makes four, the samples at positions 2 and 3.
TEST_F(PeoplePickerTest, the_bundles_sample_contacts_join_the_device_and_the_picker_lists_them) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto bundle = std::filesystem::temp_directory_path() / ("qv-sample-contacts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bundle);
    fnd::Bundle::setMainBundlePath(bundle.string());
    EXPECT_EQ(AddressBook::addSampleContacts(), 0u);  // no list in the bundle
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the next line reads it.
    std::ofstream(bundle / "SampleContacts.plist") << kSampleContacts;
    EXPECT_EQ(AddressBook::addSampleContacts(), 2u);
    // The main bundle is reset before its directory is deleted, so it does not go on naming a path
    // that is gone.
    fnd::Bundle::resetMainBundle();
    std::filesystem::remove_all(bundle);

    const auto people = AddressBook::savedPeople();
    ASSERT_EQ(people.size(), 4u);  // the fixture's two, then the samples
    EXPECT_EQ(sdk::personDisplayName(*people[2]), "王芳");
    // The sample gives this number no label, and the mobile label is filled in.
    EXPECT_EQ(people[2]->multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("13800000002")}}));
    // The label is escaped in the XML; once read it equals the SDK's own constant for work.
    EXPECT_EQ(people[3]->multiValue(sdk::PersonMultiProperty::Phone).front().label, sdk::kWorkLabel);
    auto picker = presentPicker(false);
    const auto texts = ui::query::visibleTexts(window);
    // The last name is an organisation's: an entry without a personal name is listed under that.
    for (const char* name : {"张三", "李四", "王芳", "市民服务热线"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    }
}

}  // namespace
