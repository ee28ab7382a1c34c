#pragma once

// The transit model's description of a transfer plan as rides: a plan
// (TransferSolution) of rides (BusSegment), each with an optional walk to
// its boarding stop, and a closing walk to the destination. From them come
// the step list (BusStep), the one-line overviews and the share text.
// TransferSolutionData is a plain holder of a plan's texts and steps. No
// screen makes these today; the screens carry plans as plan dictionaries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

class BusSegment;

enum class BusStepType { Walk = 0, Ride = 1 };

class BusStep : public base::Object {
public:
    std::string className() const override { return "BusStep"; }

    BusStepType type = BusStepType::Walk;
    std::string stepContent;
    // The ride the step belongs to; not owned.
    std::weak_ptr<BusSegment> segment;
};

// One ride: from its boarding stop to its alighting stop on one line.
class BusSegment : public base::Object, public std::enable_shared_from_this<BusSegment> {
public:
    static std::shared_ptr<BusSegment> create() { return std::shared_ptr<BusSegment>(new BusSegment()); }
    std::string className() const override { return "BusSegment"; }

    std::string startName;
    std::string endName;
    std::string busName;
    std::uint64_t stopCount = 0;
    // Metres to walk to the boarding stop; 0 for none.
    std::uint64_t footLength = 0;
    std::uint64_t driverLength = 0;

    // The line's name up to its first "(" (a direction or a remark).
    std::string shortBusName() const;
    // The walk (when there is one), then the ride.
    std::size_t stepCount() const { return footLength != 0 ? 2 : 1; }
    // A new step each call; nothing past the last.
    std::shared_ptr<BusStep> stepAtIndex(std::size_t index);
    // "<line>:<boarding>→<alighting>".
    std::string overview() const;
    // "<line>:<boarding> <alighting> <stops>".
    std::string description() const override;

protected:
    BusSegment() = default;
};

class TransferSolution : public base::Object {
public:
    std::string className() const override { return "TransferSolution"; }

    std::vector<std::shared_ptr<BusSegment>> segments;
    // Metres from the last ride to the destination; 0 for none.
    std::uint64_t footLength = 0;
    std::string srcLocation;
    std::string destLocation;

    // The rides' steps plus the closing walk.
    std::size_t stepCount() const;
    // The step list is built on the first call and kept, so later changes
    // of the segments do not show in it. The caller keeps `index` below
    // stepCount(); an index past the list gives nothing.
    std::shared_ptr<BusStep> stepAtIndex(std::size_t index) const;
    const std::vector<std::shared_ptr<BusStep>>& steps() const;

    std::uint64_t totalDriverLength() const;
    std::uint64_t totalWalkLength() const;
    // The lines joined by "→"; empty without rides.
    std::string overview() const;
    // "乘车共<ride>，步行共<walk>".
    std::string distanceOverview() const;
    // The share text: the two places, each step (a ride with its stops) and
    // the line that names the application's download page.
    std::string description() const override;

private:
    // Built on first use (a cache: the plan's content is the fields).
    mutable std::vector<std::shared_ptr<BusStep>> steps_;
    mutable bool stepsBuilt_ = false;
};

// A plan's texts and steps, as a holder for whoever fills it.
class TransferSolutionData : public base::Object {
public:
    std::string className() const override { return "TransferSolutionData"; }

    std::string timeTre;
    std::string detailTre;
    base::Array stepsTre;
    std::string srcLocation;
    std::string destLocation;
};
