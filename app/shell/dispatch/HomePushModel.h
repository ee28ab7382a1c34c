#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace ui {
class ViewController;
}

// The one dispatcher every entry into a feature goes through: module
// records, advert records and the news section. Feature screens open
// modally over the calling screen as the root of a new navigation
// controller whose bar is hidden, made through the kit's screen table.
//
// The dispatch tables themselves are not built yet: a module or advert
// record opens the placeholder screen naming the record (its name or
// title, and the record itself as the placeholder's properties).
class HomePushModel {
public:
    // The class name the placeholder of an undispatched record carries.
    static constexpr std::string_view kPlaceholderClassName = "HomePushModel";

    // A module record ("name", "opentype", "openlink", "id").
    static void pushNextControllerWithDic(const base::Dictionary& record,
                                          const std::shared_ptr<ui::ViewController>& presenter);
    // An advert record ("title", "link_data").
    static void pushAdControllerWithDic(const base::Dictionary& record,
                                        const std::shared_ptr<ui::ViewController>& presenter);
    // The news section's tabs (the "more news" button and row).
    static void pushNewsControllerWithSuper(const std::shared_ptr<ui::ViewController>& presenter);

    // Presents `screen` over `presenter` as the root of a new navigation
    // controller with a hidden bar, animated.
    static void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                                    const std::shared_ptr<ui::ViewController>& presenter);

private:
    static void presentPlaceholder(std::string detail, const base::Dictionary& record,
                                   const std::shared_ptr<ui::ViewController>& presenter);
};
