#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/ServiceTime.h"
#include "backend/UserAccounts.h"

namespace backend {

class Server;

// Installs on the server every responder the quvimarsk-backend program plays
// beside the reply files: the services whose answers depend on the request
// or on what was posted before (coach operator and tickets, news comments
// and favourites, signed video adverts, bus favourites, ship service,
// accounts registered, tip-offs posted, each device's
// home module arrangement, the OAuth provider of `dataDir`, the
// forecast of the weather reply files of `dataDir`). A test that walks
// through the application uses it so that it meets the backend `make run`
// starts. Returns one line for each responder that could not be installed
// (the others are installed regardless).
// The accounts' text messages (a forgotten password's verification code)
// go to `textMessageSink` too, when one is given. Every responder goes by
// the server's clock (`ServerOptions::clock`, the system clock unless a test
// gives its own): the services that date their replies (tip-off times, the
// forecast's days, the programme on air, the live lists, ship orders) and
// the accounts' codes and sessions alike.
std::vector<std::string> installResponders(Server& server, const std::filesystem::path& dataDir,
                                           std::function<void(const TextMessages::Message&)> textMessageSink = {});

}  // namespace backend
