#include "backend/Responders.h"

#include "backend/AccountDeposits.h"
#include "backend/BusFavourites.h"
#include "backend/CoachOperator.h"
#include "backend/CoachTickets.h"
#include "backend/HomeModules.h"
#include "backend/LiveChannels.h"
#include "backend/LiveListings.h"
#include "backend/MallShop.h"
#include "backend/NewsCommunity.h"
#include "backend/OAuthProvider.h"
#include "backend/Payments.h"
#include "backend/ProgrammeGuide.h"
#include "backend/Server.h"
#include "backend/ShipService.h"
#include "backend/TimeShift.h"
#include "backend/TipOffUploads.h"
#include "backend/TipOffs.h"
#include "backend/UserAccounts.h"
#include "backend/VideoAdverts.h"
#include "backend/ViolationQuery.h"
#include "backend/WeatherService.h"

namespace backend {

std::vector<std::string> installResponders(Server& server, const std::filesystem::path& dataDir,
                                           std::function<void(const TextMessages::Message&)> textMessageSink) {
    std::vector<std::string> problems;
    // One clock for every responder: the server's, which also times the
    // accounts' codes and sessions (a test sets it in ServerOptions).
    const ServiceClock clock = [&server] { return server.now(); };
    // The coach operator checks each request's verification code, which no
    // reply file can do.
    CoachOperator::install(server);
    // One ledger of payments: the merchants open payments in it and only
    // the payment gateways settle them.
    const auto ledger = Payments::install(server);
    // The maker's coach order centre and ticket endpoints keep passengers and orders.
    CoachTickets::install(server, ledger);
    // The mall places orders and shows their payment as the ledger holds it.
    MallShop::install(server, ledger);
    // Account recharges are orders of the ledger too; a settled one adds to the balance.
    AccountDeposits::install(server, ledger, dataDir);
    // The news comments and favourites keep what was posted.
    NewsCommunity::install(server);
    // The live channels' programme lists answer every day the screens offer.
    ProgrammeGuide::install(server);
    // The video adverts answer only a correctly signed request.
    VideoAdverts::install(server);
    // The bus service's favourites toggle per user and id.
    BusFavourites::install(server);
    // The ship service keeps each user's frequent passengers, collectors and
    // orders; an order is paid through the ledger.
    ShipService::install(server, ledger, clock);
    // Accounts registered in the run sign in and have their information; a
    // forgotten password is reset with a code sent by text message.
    UserAccounts::install(server, std::move(textMessageSink));
    // The tip-offs posted in the run lead the lists they belong to.
    TipOffs::install(server, dataDir, clock);
    // A tip-off's photos are kept, so the tip-off shows the one chosen.
    TipOffUploads::install(server);
    // Each device's home module arrangement, once saved, is the list it gets.
    HomeModules::install(server, dataDir);
    // The live channels' lists move on with the clock.
    LiveChannels::install(server, clock);
    // The channel lists name the programme the guide has on air now.
    if (!LiveListings::install(server, dataDir, clock)) {
        problems.push_back("no live channel lists: the data folder has no livePay replies");
    }
    // The violation query answers for the plate asked.
    if (!ViolationQuery::install(server, dataDir)) {
        problems.push_back("no violation query: the data folder has no wz/query reply");
    }
    // Every past programme of the guide has its recording, as long as the programme.
    TimeShift::install(server);
    // The fixture OAuth provider's endpoints check signatures, so they are code.
    std::string providerError;
    if (!OAuthProvider::install(server, dataDir / "oauth-provider.json", &providerError)) {
        problems.push_back("no OAuth provider: " + providerError);
    }
    // The forecast answers the cities asked for, from the weather reply files.
    if (!WeatherService::install(server, dataDir, clock)) {
        problems.push_back("no weather service: the data folder has no weather replies");
    }
    return problems;
}

}  // namespace backend
