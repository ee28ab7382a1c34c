#include "platform/sdk/map/MapGround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sdk {

namespace {

constexpr int kLinesPerSide = MapGround::kArterialCells * MapGround::kSubdivisions * MapGround::kSubdivisions;
constexpr int kLinesPerMainCell = MapGround::kSubdivisions;
constexpr int kLinesPerArterialCell = MapGround::kSubdivisions * MapGround::kSubdivisions;
// How far a minor or main street may sit off its lattice line, as a share
// of the minor spacing either way.
constexpr double kMaxShift = 0.2;
// One minor street segment in this many is left out.
constexpr std::uint64_t kGapEvery = 4;

std::optional<GroundArea>& storedArea() {
    static std::optional<GroundArea> area;
    return area;
}

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t hashOf(int axis, int line, int cell) {
    return mix(mix(mix(static_cast<std::uint64_t>(axis)) ^ static_cast<std::uint64_t>(line)) ^
               static_cast<std::uint64_t>(cell));
}

StreetKind kindOfLine(int line) {
    if (line % kLinesPerArterialCell == 0) return StreetKind::Arterial;
    if (line % kLinesPerMainCell == 0) return StreetKind::Main;
    return StreetKind::Minor;
}

bool isDrawnAt(StreetKind kind, double zoom) {
    switch (kind) {
        case StreetKind::Arterial: return true;
        case StreetKind::Main: return zoom >= MapGround::kMainStreetZoom;
        case StreetKind::Minor: return zoom >= MapGround::kMinorStreetZoom;
    }
    return false;
}

// One axis of the lattice: lines at constant `position` (longitude for the
// north-south streets, latitude for the east-west ones) running along the
// other axis.
struct Axis {
    int id;
    double start;       // the area's edge where line 0 lies
    double step;        // minor spacing
    double visibleLow;  // the visible part of the area across the lines
    double visibleHigh;
};

double linePosition(const Axis& axis, int line) {
    double shift = 0;
    if (kindOfLine(line) != StreetKind::Arterial) {
        const double unit = static_cast<double>(hashOf(axis.id, line, -1) % 1001) / 1000.0;  // 0…1
        shift = (unit * 2 - 1) * kMaxShift * axis.step;
    }
    return axis.start + line * axis.step + shift;
}

// Adds the streets of `kind` along `lines` (the axis they are spaced on)
// that fall in the visible window; `along` is the other axis, over which
// minor streets run in segments between main roads.
void addLines(std::vector<Street>& streets, StreetKind kind, const Axis& lines, const Axis& along,
              bool linesAreMeridians) {
    const auto make = [&](double position, double from, double to) {
        Street street;
        street.kind = kind;
        street.from = linesAreMeridians ? LocationCoordinate2D{from, position} : LocationCoordinate2D{position, from};
        street.to = linesAreMeridians ? LocationCoordinate2D{to, position} : LocationCoordinate2D{position, to};
        streets.push_back(street);
    };
    // One spacing of slack either side: shifted lines may stray that far.
    const int first = std::max(0, static_cast<int>(std::floor((lines.visibleLow - lines.start) / lines.step)) - 1);
    const int last =
        std::min(kLinesPerSide, static_cast<int>(std::ceil((lines.visibleHigh - lines.start) / lines.step)) + 1);
    for (int line = first; line <= last; ++line) {
        if (kindOfLine(line) != kind) continue;
        const double position = linePosition(lines, line);
        if (position < lines.visibleLow || position > lines.visibleHigh) continue;
        if (kind != StreetKind::Minor) {
            make(position, along.visibleLow, along.visibleHigh);
            continue;
        }
        // One cell of slack either side: the main roads bounding a cell may
        // stray a little past its lattice lines.
        const double cellSpan = along.step * kLinesPerMainCell;
        const int firstCell =
            std::max(0, static_cast<int>(std::floor((along.visibleLow - along.start) / cellSpan)) - 1);
        const int lastCell = std::min(kLinesPerSide / kLinesPerMainCell - 1,
                                      static_cast<int>(std::floor((along.visibleHigh - along.start) / cellSpan)) + 1);
        for (int cell = firstCell; cell <= lastCell; ++cell) {
            if (hashOf(lines.id, line, cell) % kGapEvery == 0) continue;
            // From one main road to the next, where those roads really lie.
            const double from = std::max(along.visibleLow, linePosition(along, cell * kLinesPerMainCell));
            const double to = std::min(along.visibleHigh, linePosition(along, (cell + 1) * kLinesPerMainCell));
            if (to > from) make(position, from, to);
        }
    }
}

}  // namespace

bool GroundArea::isValid() const {
    return std::isfinite(south) && std::isfinite(north) && std::isfinite(west) && std::isfinite(east) &&
           south < north && west < east && south >= -90 && north <= 90 && west >= -180 && east <= 180;
}

void MapGround::setArea(std::optional<GroundArea> area) {
    storedArea() = area && area->isValid() ? area : std::nullopt;
}

const std::optional<GroundArea>& MapGround::area() { return storedArea(); }

std::vector<Street> MapGround::streets(const GroundArea& area, const CoordinateRegion& visible, double zoom) {
    if (!area.isValid()) return {};
    const double south = std::max(area.south, visible.center.latitude - visible.span.latitudeDelta / 2);
    const double north = std::min(area.north, visible.center.latitude + visible.span.latitudeDelta / 2);
    const double west = std::max(area.west, visible.center.longitude - visible.span.longitudeDelta / 2);
    const double east = std::min(area.east, visible.center.longitude + visible.span.longitudeDelta / 2);
    if (!(south < north) || !(west < east)) return {};
    const Axis meridians{0, area.west, (area.east - area.west) / kLinesPerSide, west, east};
    const Axis parallels{1, area.south, (area.north - area.south) / kLinesPerSide, south, north};
    std::vector<Street> streets;
    for (StreetKind kind : {StreetKind::Minor, StreetKind::Main, StreetKind::Arterial}) {
        if (!isDrawnAt(kind, zoom)) continue;
        addLines(streets, kind, meridians, parallels, true);
        addLines(streets, kind, parallels, meridians, false);
    }
    return streets;
}

}  // namespace sdk
