/*
 * Writes a record into a keyed archive and rebuilds it from one. encodeWithCoder and initWithCoder
 * mirror each other through their key strings, so a key changed in one must change in the other,
 * and archives written earlier would then lose that field. registerArchivableClass ties the class
 * name to initWithCoder.
 */
#include "app/traffic/models/Record.h"

#include <mutex>

namespace {

// The text stored under `key`, or "" when it is absent or not a text.
std::string recordTextFor(const fnd::KeyedUnarchiver& coder, std::string_view key) {
    // The value stays in a local because asString returns a pointer into it; the text is copied
    // out before the local goes away.
    const base::Value value = coder.decodeObjectForKey(key);
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

}  // namespace

std::shared_ptr<Record> Record::create() { return std::shared_ptr<Record>(new Record()); }

void Record::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    coder.encodeObject(base::Value(happenTime), "happenTime");
    // Written as an integer, so it must be read with decodeIntegerForKey and not through
    // recordTextFor.
    coder.encodeInteger(index, "index");
    coder.encodeObject(base::Value(isHidden), "isHidden");
    coder.encodeObject(base::Value(keyword), "keyword");
    coder.encodeObject(base::Value(title), "title");
    coder.encodeObject(base::Value(distance), "distance");
    coder.encodeObject(base::Value(points), "points");
    coder.encodeObject(base::Value(log), "log");
    coder.encodeObject(base::Value(lat), "lat");
    // The key's spelling is part of the stored format and has to match the one in initWithCoder.
    coder.encodeObject(base::Value(descripition), "descripition");
}

std::shared_ptr<base::Object> Record::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    auto record = create();
    record->happenTime = recordTextFor(coder, "happenTime");
    record->index = coder.decodeIntegerForKey("index");
    record->isHidden = recordTextFor(coder, "isHidden");
    record->keyword = recordTextFor(coder, "keyword");
    record->title = recordTextFor(coder, "title");
    record->distance = recordTextFor(coder, "distance");
    const base::Value points = coder.decodeObjectForKey("points");
    if (const base::Array* list = points.asArray()) record->points = *list;
    record->log = recordTextFor(coder, "log");
    record->lat = recordTextFor(coder, "lat");
    record->descripition = recordTextFor(coder, "descripition");
    return record;
}

void Record::registerArchivableClass() {
    static std::once_flag once;
    // Repeated or simultaneous calls still register the class a single time.
    std::call_once(once, [] { fnd::ArchivableClasses::registerClass(kClassName, &Record::initWithCoder); });
}
