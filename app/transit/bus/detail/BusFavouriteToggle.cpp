/*
 * The signed-in user id decides the path: sign-in or a bus request whose reply goes back to the
 * same button.
 */
#include "app/transit/bus/detail/BusFavouriteToggle.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "platform/ui/views/Button.h"

namespace bus_favourite {

void toggle(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<ui::Button>& button,
            Toggle request) {
    const std::string userId = InforResource::signedInUserId();
    if (userId.empty()) {
        account::presentSignIn(screen);
        return;
    }
    // The user id and the request are captured by value, because this function's locals may be
    // gone when the worker thread runs the lambda.
    startBusRequest<ui::Button>(
        button, [userId, request = std::move(request)](NewBusQuestData& client) { return request(client, userId); },
        [](ui::Button& shown, const std::optional<base::Value>& reply) {
            if (busReplySucceeded(reply)) shown.setSelected(!shown.isSelected());
        });
}

}  // namespace bus_favourite
