#include "app/storage/Resource.h"

#include "app/storage/DataBase.h"
#include "app/util/Util.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runloop/Lock.h"

std::shared_ptr<Resource> Resource::sharedResource() {
    return rt::SharedInstance<Resource>::get([] { return std::shared_ptr<Resource>(new Resource()); });
}

// The class lock is held while the released instance goes, so that its
// closing of the database and its save of "r.plist" are done before another
// thread can make the next instance (which reads "r.plist" again). Nothing
// that holds the database's own lock ever asks for the shared instance, so
// taking that lock inside this one cannot deadlock.
void Resource::freeResource() {
    std::lock_guard guard(rt::classLock<Resource>());
    rt::SharedInstance<Resource>::release();
}

void Resource::saveResource() {
    if (auto current = rt::SharedInstance<Resource>::current()) current->saveData();
}

bool Resource::isNull() { return rt::SharedInstance<Resource>::current() == nullptr; }

Resource::Resource() : db_(DataBase::init()) {
    if (auto path = Util::documentFilePath(kFileName)) {
        if (auto stored = fnd::dictionaryWithContentsOfFile(*path)) dic_ = std::move(*stored);
    }
    fontLevel_ = dic_.get(kFontLevelKey).integerValue();
}

Resource::~Resource() {
    if (db_) db_->closeDB();
    db_.reset();
    saveData();
}

void Resource::setCity(std::shared_ptr<City> city) {
    city_ = std::move(city);
    postNote(kCityNotification);
}

void Resource::postNote(std::string_view name) {
    // Delivered at once, on the calling thread, with this object as sender.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        name, base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
}

void Resource::changeFontSize() {
    fontLevel_ = fontLevel_ >= 5 ? 0 : fontLevel_ + 1;
}

std::int64_t Resource::fontSize() const {
    if (fontLevel_ < 0 || fontLevel_ >= static_cast<std::int64_t>(kFontSizes.size())) return kFontSizes[0];
    return kFontSizes[static_cast<std::size_t>(fontLevel_)];
}

void Resource::saveData() {
    dic_.set(std::string(kFontLevelKey), base::Value(fontLevel_));
    if (auto path = Util::documentFilePath(kFileName)) {
        fnd::writePropertyListToFile(base::Value(dic_), *path, fnd::Atomically::Yes);
    }
}
