#include "app/news/subjects/SubjectScreens.h"

#include <optional>
#include <string>

#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/news/Subject.h"
#include "app/news/subjects/QVHuoDongViewController.h"
#include "app/news/subjects/SubjectListViewController.h"
#include "app/news/subjects/SubjectNewsViewController.h"

namespace {

// The subject from its record, or from a dictionary of its fields. A field
// the dictionary leaves out (or holds as null) stays missing: a subject
// without an id reports no click, one without a link loads nothing.
std::shared_ptr<Subject> subjectFrom(const base::Value* value) {
    if (!value) return nullptr;
    if (auto subject = value->asObject<Subject>()) return subject;
    const base::Dictionary* fields = value->asDictionary();
    if (!fields) return nullptr;
    auto given = [fields](const char* key) -> std::optional<std::string> {
        const base::Value* found = fields->find(key);
        if (!found || found->isNull()) return std::nullopt;
        return stringObjectForKey(*fields, key);
    };
    auto subject = Subject::create();
    subject->subjectId = given("subjectId");
    subject->title = given("title");
    subject->link = given("link");
    return subject;
}

std::shared_ptr<ui::ViewController> makeSubjectScreen(const ScreenTable::Properties& properties) {
    auto subject = subjectFrom(properties.find("subject"));
    auto screen = SubjectListViewController::initWithSubject(subject);
    screen->loadSubjectList(subject);
    return screen;
}

}  // namespace

void registerSubjectScreens() {
    ScreenTable::registerMaker("SubjectListViewController", makeSubjectScreen);
    ScreenTable::registerMaker("SubjectNewsViewController",
                               [](const ScreenTable::Properties&) { return SubjectNewsViewController::initWithNibName(); });
    ScreenTable::registerMaker("QVHuoDongViewController",
                               [](const ScreenTable::Properties&) { return QVHuoDongViewController::create(); });
}
