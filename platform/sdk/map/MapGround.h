#pragma once

// The ground a map view draws under its overlays and marks, made here
// rather than loaded: nothing is fetched from a tile server.
//
// Outside the ground's area the land is plain. Inside it, a street network
// is derived from the area alone, so the same area always gives the same
// streets: arterial roads cut the area into kArterialCells × kArterialCells
// blocks, main roads cut each of those into kSubdivisions × kSubdivisions,
// and minor streets cut those again, each minor street running between two
// main roads and left out for some blocks (chosen by a hash of its place),
// so the lattice reads as a town rather than graph paper. Minor and main
// streets sit a little off their lattice lines for the same reason.
//
// The application sets the area once at start-up (its service city); with
// no area set the map shows plain land only. Main thread only.

#include <optional>
#include <vector>

#include "platform/sdk/map/MapTypes.h"

namespace sdk {

// A latitude/longitude box, degrees.
struct GroundArea {
    double south = 0;
    double north = 0;
    double west = 0;
    double east = 0;

    bool isValid() const;
    bool operator==(const GroundArea&) const = default;
};

enum class StreetKind { Arterial, Main, Minor };

struct Street {
    LocationCoordinate2D from;
    LocationCoordinate2D to;
    StreetKind kind = StreetKind::Minor;
};

class MapGround {
public:
    static constexpr int kArterialCells = 16;
    static constexpr int kSubdivisions = 4;
    // The least zoom level at which each kind is drawn (arterials always).
    static constexpr double kMainStreetZoom = 10;
    static constexpr double kMinorStreetZoom = 12.5;

    // The area streets are laid in; an invalid box (south not below north,
    // west not left of east) is refused and clears the area.
    static void setArea(std::optional<GroundArea> area);
    static const std::optional<GroundArea>& area();

    // The streets of `area` that cross `visible` and are drawn at `zoom`,
    // in drawing order (minor streets first, arterials last, so crossings
    // show the larger road), each clipped to the part of the area that
    // `visible` covers.
    static std::vector<Street> streets(const GroundArea& area, const CoordinateRegion& visible, double zoom);
};

}  // namespace sdk
