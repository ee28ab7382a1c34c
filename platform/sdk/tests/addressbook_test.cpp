#include "platform/sdk/addressbook/AddressBook.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/sdk/addressbook/NewPersonViewController.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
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
    void newPersonViewControllerDidComplete(NewPersonViewController&, const std::shared_ptr<Person>& person) override {
        answers.push_back(person);
        if (person) {
            book->addRecord(person);
            book->save();
        }
        navigationController()->popViewControllerAnimated(ui::Animated::Yes);
    }
    std::shared_ptr<AddressBook> book = AddressBook::create();
    std::vector<std::shared_ptr<Person>> answers;
};

class AddressBookTest : public ::testing::Test {
protected:
    AddressBookTest() {
        resetAll();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        screen = ContactScreen::create();
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        loop.settle();
    }
    ~AddressBookTest() override { resetAll(); }
    // Posted work, then a second of the clock for the push and pop transitions.
    void finishTransitions() {
        loop.settle();
        loop.advance(1);
        loop.settle();
    }
    static void resetAll() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        AddressBook::resetForTesting();
        NewPersonViewController::resetForTesting();
    }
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
    person->setMultiValue(sdk::PersonMultiProperty::Phone, {{std::string(sdk::kPersonPhoneMobileLabel), base::Value("2")}});
    EXPECT_EQ(person->value(sdk::PersonProperty::FirstName), "张三");
    EXPECT_EQ(person->value(sdk::PersonProperty::Organization), std::nullopt);
    EXPECT_EQ(person->multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("2")}}));
    EXPECT_TRUE(person->multiValue(sdk::PersonMultiProperty::Email).empty());
}

TEST_F(AddressBookTest, added_records_reach_the_device_only_when_the_book_is_saved) {
    auto book = AddressBook::create();
    auto person = Person::create();
    EXPECT_FALSE(book->addRecord(nullptr));
    EXPECT_TRUE(book->addRecord(person));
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

    NewPersonViewController::scriptAnswer(sdk::NewPersonAnswer::Cancel);
    pushNewPerson(person);
    EXPECT_EQ(screen->answers, (std::vector<std::shared_ptr<Person>>{nullptr}));
    EXPECT_EQ(navigation->topViewController(), screen);

    auto contact = pushNewPerson(person);  // nothing scripted: waits for the user
    EXPECT_EQ(screen->answers.size(), 1u);
    contact->save();
    contact->cancel();  // a screen answers once
    finishTransitions();
    EXPECT_EQ(screen->answers, (std::vector<std::shared_ptr<Person>>{nullptr, person}));
    EXPECT_EQ(AddressBook::savedPeople(), (std::vector<std::shared_ptr<Person>>{person}));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(sdk::StandInLog::shared().names(AddressBook::kFacility),
              (std::vector<std::string>{"newPerson", "newPersonFinished", "newPerson", "newPersonFinished", "add",
                                        "save"}));
}

}  // namespace
