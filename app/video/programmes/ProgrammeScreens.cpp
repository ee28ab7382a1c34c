/*
 * Connects class names to factory functions in the kit's screen table, so a caller can open a
 * programme screen with a name and a property dictionary. The names registered here must match the
 * ones callers pass, letter for letter.
 */
#include "app/video/programmes/ProgrammeScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "app/video/programmes/QVLiveMainViewController.h"

namespace {

std::shared_ptr<ui::ViewController> makeProgrammeDetail(const ScreenTable::Properties& properties) {
    // The screen gets a programme object even when no "program" dictionary came; it is then left
    // empty.
    auto program = std::make_shared<QVLiveModelProgram>();
    if (const base::Dictionary* given = properties.findDictionary("program")) {
        *program = QVLiveModelProgram::initWithDic(*given);
    }
    auto screen = QVLiveDetailViewController::create();
    screen->setProgram(std::move(program));
    screen->setDetailType(properties.findInt("detailType").value_or(QVLiveDetailViewController::kFromSchedule));
    return screen;
}

}  // namespace

void registerProgrammeScreens() {
    ScreenTable::registerMaker("QVLiveDetailViewController", makeProgrammeDetail);
    ScreenTable::registerMaker("QVLiveMainViewController",
                               [](const ScreenTable::Properties&) { return QVLiveMainViewController::create(); });
}
