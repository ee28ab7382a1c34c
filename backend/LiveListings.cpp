/*
 * Answers the two channel lists from JSON read once at start-up, with the on-air fields filled in
 * for each request. install() loads both files and gives each handler its own parsed list;
 * listNow() then changes a copy of it. A changed file therefore shows only after install() runs
 * again.
 */
#include "backend/LiveListings.h"

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/internal/JsonBody.h"
#include "backend/ProgrammeGuide.h"
#include "backend/Server.h"

namespace backend {

namespace {

// The list with every channel's on-air programme as its guide has it now.
Reply listNow(nlohmann::json list, const ServiceClock& clock) {
    // Read once, so that all rows of a reply are worked out for the same moment.
    const auto now = timeOf(clock);
    if (list.contains("list") && list["list"].is_array()) {
        for (auto& row : list["list"]) {
            // A row without a text "liveid" has no guide to ask and goes out as the file has it.
            if (!row.is_object() || !row.contains("liveid") || !row["liveid"].is_string()) continue;
            const auto programme = ProgrammeGuide::onAir(row["liveid"].get<std::string>(), now);
            row["livename"] = programme.name;
            row["startTime"] = programme.start;
            row["endTime"] = programme.end;
        }
    }
    return Reply::json(list.dump());
}

}  // namespace

bool LiveListings::install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock) {
    const auto folder = dataDir / "host.new" / "GET";
    const auto television = readJsonObject(folder / "Json@method=livePay@type=1.json");
    const auto radio = readJsonObject(folder / "Json@method=livePay@type=2.json");
    // Checked before the first handle() call, so one missing list never leaves the other
    // registered alone.
    if (!television || !radio) return false;
    // Both handlers share one clock, kept alive by their pointers after install() returns.
    auto shared = std::make_shared<const ServiceClock>(std::move(clock));
    server.handle("host.new", "GET", "/Json?method=livePay&type=1",
                  [list = *television, shared](const RecordedRequest&) { return listNow(list, *shared); });
    server.handle("host.new", "GET", "/Json?method=livePay&type=2",
                  [list = *radio, shared](const RecordedRequest&) { return listNow(list, *shared); });
    return true;
}

}  // namespace backend
