#include "app/news/screens/NewsScreenSupport.h"

#include "platform/ui/controllers/NavigationController.h"

namespace news_screens {

std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->description();
}

void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                         const std::shared_ptr<ui::ViewController>& presenter) {
    if (!screen || !presenter) return;
    auto navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    presenter->presentViewController(navigation, ui::Animated::Yes);
}

}  // namespace news_screens
