/*
 * Turns a plan's rides into step texts, summaries, totals and a share text. Each BusSegment words
 * its own walk and ride; TransferSolution puts these in travel order, adds the closing walk and
 * keeps the list. Counts, totals and overviews read the fields afresh, whereas steps, stepAtIndex
 * and description use the kept list, so a plan has to be filled before the first of these is
 * called.
 */
#include "app/transit/transfer/TransferSolution.h"

#include <climits>

#include "app/network/ServerSettings.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace {

// Lengths are kept unsigned; the length texts take metres as an int, so a
// length past its range reads as the largest one.
std::string lengthText(std::uint64_t metres) {
    // The comparison is done in 64 bits before the cast, so 3000000000 metres gives 2147483647 and
    // not a negative number.
    return Util::lengthDesc(metres > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(metres));
}

// The step refers to its ride weakly and does not keep it alive. The closing walk passes null, as
// it belongs to no ride.
std::shared_ptr<BusStep> makeStep(BusStepType type, std::string text, const std::shared_ptr<BusSegment>& segment) {
    auto step = std::make_shared<BusStep>();
    step->type = type;
    step->stepContent = std::move(text);
    step->segment = segment;
    return step;
}

}  // namespace

// ---- one ride ----

std::string BusSegment::shortBusName() const {
    // "801路(南站)" gives "801路". Just the ASCII bracket counts, and a name that starts with one
    // comes out empty.
    const auto bracket = busName.find('(');
    return bracket == std::string::npos ? busName : busName.substr(0, bracket);
}

std::shared_ptr<BusStep> BusSegment::stepAtIndex(std::size_t index) {
    if (index >= stepCount()) return nullptr;
    // Needs the segment to be owned by a shared_ptr already, which create() sees to; the
    // constructor is protected for that reason.
    auto self = shared_from_this();
    // With a walk, index 0 is the walk and 1 the ride; without one, index 0 falls through to the
    // ride.
    if (footLength != 0 && index == 0) {
        return makeStep(BusStepType::Walk, base::format("步行%@  至  %@", lengthText(footLength), startName), self);
    }
    return makeStep(BusStepType::Ride, base::format("乘坐%@，约%@", shortBusName(), lengthText(driverLength)), self);
}

std::string BusSegment::overview() const {
    return base::format("%@:%@%@%@", shortBusName(), startName, "→", endName);
}

std::string BusSegment::description() const {
    return base::format("%@:%@ %@ %d", shortBusName(), startName, endName, static_cast<long long>(stopCount));
}

// ---- the plan ----

std::size_t TransferSolution::stepCount() const {
    // Here footLength is the closing walk. One ride with a walk to its stop, plus a closing walk,
    // gives 1 + 2 = 3.
    std::size_t count = footLength != 0 ? 1 : 0;
    for (const auto& segment : segments) count += segment->stepCount();
    return count;
}

const std::vector<std::shared_ptr<BusStep>>& TransferSolution::steps() const {
    if (stepsBuilt_) return steps_;
    // A flag marks the list as built because an empty list can be the right result: a plan without
    // rides and closing walk has no steps.
    stepsBuilt_ = true;
    for (const auto& segment : segments) {
        for (std::size_t i = 0; i < segment->stepCount(); ++i) steps_.push_back(segment->stepAtIndex(i));
    }
    if (footLength != 0) {
        steps_.push_back(makeStep(BusStepType::Walk, base::format("步行%@到终点", lengthText(footLength)), nullptr));
    }
    return steps_;
}

std::shared_ptr<BusStep> TransferSolution::stepAtIndex(std::size_t index) const {
    const auto& list = steps();
    return index < list.size() ? list[index] : nullptr;
}

std::uint64_t TransferSolution::totalDriverLength() const {
    std::uint64_t total = 0;
    for (const auto& segment : segments) total += segment->driverLength;
    return total;
}

std::uint64_t TransferSolution::totalWalkLength() const {
    // Starts with the closing walk and adds the walk to each boarding stop: 100 + 200 + 50 = 350
    // metres.
    std::uint64_t total = footLength;
    for (const auto& segment : segments) total += segment->footLength;
    return total;
}

std::string TransferSolution::overview() const {
    // The first line as it is, each further one after an arrow (also when
    // an earlier name is empty).
    std::string text;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string name = segments[i]->shortBusName();
        text += i == 0 ? name : base::format("%@%@", "→", name);
    }
    return text;
}

std::string TransferSolution::distanceOverview() const {
    return base::format("乘车共%@，步行共%@", lengthText(totalDriverLength()), lengthText(totalWalkLength()));
}

std::string TransferSolution::description() const {
    std::string text = base::format("出发：%@\n到达：%@", srcLocation, destLocation);
    for (const auto& step : steps()) {
        const auto segment = step->segment.lock();
        // Both tests are needed. A walk to a stop has a ride as well, so the type decides; and
        // lock() gives null once the ride is gone, in which case the step is written without its
        // stops.
        if (step->type == BusStepType::Ride && segment) {
            text += base::format("\n%@\n上车站：%@\n下车站：%@", step->stepContent, segment->startName, segment->endName);
        } else {
            text += base::format("\n%@", step->stepContent);
        }
    }
    text += base::format("\n信息来自：Ostrel广播电视总台QuviMarsk（免费下载）%@",
                         ServerSettings::value(ServerSettings::kOldHost) + "/share/down");
    return text;
}
