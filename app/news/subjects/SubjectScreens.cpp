#include "app/news/subjects/SubjectScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/news/Subject.h"
#include "app/news/subjects/QVHuoDongViewController.h"
#include "app/news/subjects/SubjectListViewController.h"
#include "app/news/subjects/SubjectNewsViewController.h"

namespace {

// The subject from its record, or from a dictionary of its fields.
std::shared_ptr<Subject> subjectFrom(const base::Value* value) {
    if (!value) return nullptr;
    if (auto subject = value->asObject<Subject>()) return subject;
    const base::Dictionary* fields = value->asDictionary();
    if (!fields) return nullptr;
    auto subject = Subject::create();
    subject->subjectId = stringObjectForKey(*fields, "subjectId");
    subject->title = stringObjectForKey(*fields, "title");
    subject->link = stringObjectForKey(*fields, "link");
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
                               [](const ScreenTable::Properties&) { return SubjectNewsViewController::create(); });
    ScreenTable::registerMaker("QVHuoDongViewController",
                               [](const ScreenTable::Properties&) { return QVHuoDongViewController::create(); });
}
