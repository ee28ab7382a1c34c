/*
 * Shows a person record as plain text and reports one answer, saved or cancelled, to a delegate.
 * Answers come from direct calls to save() and cancel() or from a process-wide queue that an
 * appearing screen takes from, and both routes end in finish(). Two flags keep the screen to one
 * appearance entry and one report.
 */
#include "platform/sdk/addressbook/NewPersonViewController.h"

#include <deque>

#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/views/Label.h"

namespace sdk {
namespace {

std::deque<NewPersonAnswer>& script() {
    static auto* answers = new std::deque<NewPersonAnswer>();
    return *answers;
}

// The record's fields as lines, for the screen's one label.
std::string summaryOf(const Person* person) {
    // Without a person the label stays empty. Properties never set add no line, and addresses are
    // not among those shown.
    if (!person) return {};
    std::string text;
    auto addLine = [&text](const std::string& line) {
        if (!text.empty()) text += "\n";
        text += line;
    };
    for (auto property : {PersonProperty::FirstName, PersonProperty::LastName, PersonProperty::Organization,
                          PersonProperty::JobTitle, PersonProperty::Note}) {
        if (auto value = person->value(property)) addLine(*value);
    }
    for (auto property : {PersonMultiProperty::Phone, PersonMultiProperty::URL, PersonMultiProperty::Email}) {
        for (const auto& entry : person->multiValue(property)) {
            if (auto text = entry.value.asString()) addLine(*text);
        }
    }
    return text;
}

}  // namespace

std::shared_ptr<NewPersonViewController> NewPersonViewController::create() {
    return std::shared_ptr<NewPersonViewController>(new NewPersonViewController());
}

void NewPersonViewController::scriptAnswer(NewPersonAnswer answer) { script().push_back(answer); }

void NewPersonViewController::resetForTesting() { script().clear(); }

void NewPersonViewController::loadView() {
    ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    auto fields = ui::Label::create(ui::Rect{20, 84, root->bounds().size.width - 40, 200});
    fields->setNumberOfLines(0);
    // The text is built once, when the view loads: a person set or changed later does not show.
    fields->setText(summaryOf(person_.get()));
    root->addSubview(fields);
}

void NewPersonViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A screen can appear again after another one covered it; that must not log twice or use up an
    // answer meant for the next screen.
    if (appeared_) return;
    appeared_ = true;
    StandInLog::shared().record(AddressBook::kFacility, "newPerson", person_ ? person_->describe() : base::Value());
    if (script().empty()) return;
    // Taken off the queue now and not in the task below, so a second screen that appears before
    // the task runs gets the following answer.
    const NewPersonAnswer answer = script().front();
    script().pop_front();
    // The queued task holds only a weak reference, so waiting for its turn does not keep a
    // dismissed screen alive.
    std::weak_ptr<NewPersonViewController> weak = sharedFromThis<NewPersonViewController>();
    rt::DispatchQueue::main()->async(
        base::guard(weak, [answer](NewPersonViewController& self) { self.finish(answer); }));
}

void NewPersonViewController::save() { finish(NewPersonAnswer::Save); }

void NewPersonViewController::cancel() { finish(NewPersonAnswer::Cancel); }

void NewPersonViewController::finish(NewPersonAnswer answer) {
    // The first answer wins. The flag is set before the delegate is told, so a call back into
    // save() or cancel(), or a scripted answer arriving later, has no effect.
    if (finished_) return;
    finished_ = true;
    const bool saved = answer == NewPersonAnswer::Save;
    StandInLog::shared().record(AddressBook::kFacility, "newPersonFinished", base::Value(saved ? "saved" : "cancelled"));
    // The delegate may drop the last other reference to this screen while it is told.
    auto keepAlive = sharedFromThis<NewPersonViewController>();
    // The delegate also gets nullptr on Save when no person was set; only the log tells the two
    // apart.
    if (auto d = newPersonViewDelegate()) d->newPersonViewControllerDidComplete(*this, saved ? person_ : nullptr);
}

}  // namespace sdk
