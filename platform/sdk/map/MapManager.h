#pragma once

// The map SDK's manager: started once at launch with the licence key the
// application keeps in its settings, and kept for the life of the process.
// The stand-in checks only that a key was given and records it.

#include <memory>
#include <string>

namespace sdk {

// The manager's optional delegate: the licence check's answer (0 = granted),
// posted to the main run loop after start.
class MapGeneralDelegate {
public:
    virtual ~MapGeneralDelegate() = default;
    virtual void didGetPermissionState(int error) {}
};

class MapManager {
public:
    // The licence check's answers.
    static constexpr int kPermissionGranted = 0;
    static constexpr int kPermissionMissingKey = -1;

    MapManager() = default;

    // start:generalDelegate: — false for an empty key (nothing started; the
    // delegate, if any, hears kPermissionMissingKey).
    bool start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate = {});
    bool isStarted() const { return started_; }
    const std::string& key() const { return key_; }
    void stop();

private:
    bool started_ = false;
    std::string key_;
};

}  // namespace sdk
