#pragma once

// The new-contact screen (ABNewPersonViewController): shows a person record
// for the user to complete, then reports the person (saved) or nothing
// (cancelled) to its delegate, which pops or dismisses it. Saving into an
// address book is the delegate's work.
//
// Stand-in: what the user does comes from the test at any time (save,
// cancel) or from a scripted queue: each screen that appears takes the next
// scripted answer and reports it on the main loop right after it has
// appeared. A screen reports once. Appearing and the answer go to the
// stand-in log (facility "addressbook": "newPerson" with the record,
// "newPersonFinished" with "saved" or "cancelled"). Main thread.

#include <memory>

#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/ui/controllers/ViewController.h"

namespace sdk {

class NewPersonViewController;

class NewPersonViewControllerDelegate {
public:
    virtual ~NewPersonViewControllerDelegate() = default;
    // newPersonViewController:didCompleteWithNewPerson: — nullptr when cancelled.
    virtual void newPersonViewControllerDidComplete(NewPersonViewController& controller,
                                                    const std::shared_ptr<Person>& person) = 0;
};

enum class NewPersonAnswer { Cancel, Save };

class NewPersonViewController : public ui::ViewController {
public:
    static std::shared_ptr<NewPersonViewController> create();
    std::string className() const override { return "ABNewPersonViewController"; }

    const std::shared_ptr<Person>& displayedPerson() const { return person_; }
    void setDisplayedPerson(std::shared_ptr<Person> person) { person_ = std::move(person); }
    std::shared_ptr<NewPersonViewControllerDelegate> newPersonViewDelegate() const { return delegate_.lock(); }
    void setNewPersonViewDelegate(std::weak_ptr<NewPersonViewControllerDelegate> d) { delegate_ = std::move(d); }

    // Queues what the next screen to appear answers.
    static void scriptAnswer(NewPersonAnswer answer);
    static void resetForTesting();

    // The user's answers: tell the delegate (once).
    void save();
    void cancel();
    bool hasFinished() const { return finished_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    NewPersonViewController() = default;
    void finish(NewPersonAnswer answer);

    std::shared_ptr<Person> person_;
    std::weak_ptr<NewPersonViewControllerDelegate> delegate_;
    bool appeared_ = false;
    bool finished_ = false;
};

}  // namespace sdk
