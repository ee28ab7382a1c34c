#pragma once

// A road record kept through keyed archives: a keyword, a title and a
// description, the distance, the position (latitude and longitude as
// texts), its points, an index and the time it happened. The archive keys
// are the field names; "index" is stored as an integer. Nothing reads or
// writes one yet: it is the stored form other traffic code may keep.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

class Record : public base::Object, public fnd::Coding {
public:
    static constexpr const char* kClassName = "Record";
    // A new record's list of points reserves room for this many.
    static constexpr std::size_t kPointsCapacity = 10;

    static std::shared_ptr<Record> create();
    std::string className() const override { return kClassName; }

    std::string keyword;
    std::string isHidden;
    std::string title;
    std::string descripition;
    std::string distance;
    base::Array points;
    std::string lat;
    std::string log;
    std::int64_t index = 0;
    std::string happenTime;

    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    // A key that is missing or not a text reads as "" (points: empty).
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    // Makes the class known to the archiver (once).
    static void registerArchivableClass();

private:
    Record() { points.reserve(kPointsCapacity); }
};
