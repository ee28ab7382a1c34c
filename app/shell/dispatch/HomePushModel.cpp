#include "app/shell/dispatch/HomePushModel.h"

#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/shell/home/HomeRecords.h"
#include "platform/sdk/analytics/EventAnalytics.h"

using home_records::textOf;

void HomePushModel::pushNextControllerWithDic(const base::Dictionary& record,
                                              const std::shared_ptr<ui::ViewController>& presenter) {
    presentPlaceholder(textOf(record, "name"), record, presenter);
}

void HomePushModel::pushAdControllerWithDic(const base::Dictionary& record,
                                            const std::shared_ptr<ui::ViewController>& presenter) {
    presentPlaceholder(textOf(record, "title"), record, presenter);
}

void HomePushModel::pushNewsControllerWithSuper(const std::shared_ptr<ui::ViewController>& presenter) {
    sdk::EventAnalytics::event("新闻资讯", "首页", "");
    presentInNavigation(ScreenTable::makeScreen("QVInfor_MainTabBarController"), presenter);
}

void HomePushModel::presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                                        const std::shared_ptr<ui::ViewController>& presenter) {
    kit::presentInNavigation(screen, presenter);
}

void HomePushModel::presentPlaceholder(std::string detail, const base::Dictionary& record,
                                       const std::shared_ptr<ui::ViewController>& presenter) {
    presentInNavigation(NotBuiltYetViewController::create(std::string(kPlaceholderClassName), std::move(detail), record),
                        presenter);
}
