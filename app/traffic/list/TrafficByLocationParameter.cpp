#include "app/traffic/list/TrafficByLocationParameter.h"

TrafficByLocationParameter& TrafficByLocationParameter::shared() {
    static TrafficByLocationParameter* instance = new TrafficByLocationParameter();
    return *instance;
}

void TrafficByLocationParameter::reset() { *this = TrafficByLocationParameter(); }

const std::string& TrafficByLocationParameter::lastIdForRefresh() {
    if (refreshBool_) {
        setLastId(maxId_);
        refreshBool_ = false;
    }
    return lastId_;
}
