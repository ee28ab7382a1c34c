#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace fnd {

// The per-application settings store (NSUserDefaults): a registration domain
// in memory (defaults that are offered, never stored) under the application
// domain, which is kept as a binary property list at
// <root>/Library/Preferences/<bundle identifier>.plist. Every change is
// written through at once, atomically (a temporary file renamed over the
// old one, so a failed write leaves the old file whole); a write that
// failed is reported and synchronize() retries it. A damaged file reads as an empty store (a copy of it is kept as
// "<file>.damaged" before it is first replaced). Safe to use from several
// threads.
class UserDefaults {
public:
    // The shared store over the file of the current application root.
    static std::shared_ptr<UserDefaults> standardUserDefaults();
    // Forgets the shared store, so the next standardUserDefaults() reads the
    // file again (a restart, in tests) — and the registration domain is gone.
    static void resetStandardUserDefaults();
    static std::string defaultFilePath();

    // A store over that file (read now; missing or damaged → empty).
    explicit UserDefaults(std::string filePath);

    // The application domain's value, else the registration domain's.
    std::optional<base::Value> objectForKey(std::string_view key) const;
    // Stores the value; a null value removes the key, as setting nil does.
    // A value with no property-list form (an object reference, or a null
    // inside a container) is refused: false, nothing changes. False too when
    // the file could not be written (a full disk): the value is kept in
    // memory, the file keeps what it held, and synchronize() retries.
    bool setObject(base::Value value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Typed readers, as the platform converts: numbers and numeric texts.
    std::optional<std::string> stringForKey(std::string_view key) const;  // a number as its text
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    std::optional<base::Array> arrayForKey(std::string_view key) const;
    std::optional<base::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<base::Data> dataForKey(std::string_view key) const;

    void setBool(bool value, std::string_view key) { setObject(base::Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { setObject(base::Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(base::Value(value), key); }
    void setFloat(float value, std::string_view key) { setObject(base::Value(value), key); }

    // Adds to the registration domain; a key registered again takes the new value.
    void registerDefaults(const base::Dictionary& defaults);
    // Writes the application domain when a write is pending; true when the
    // file holds what is in memory.
    bool synchronize();
    // Both domains merged, the application domain winning.
    base::Dictionary dictionaryRepresentation() const;

    const std::string& filePath() const { return filePath_; }

private:
    const base::Value* findLocked(std::string_view key) const;
    bool persistLocked();

    mutable std::mutex mutex_;
    std::string filePath_;
    base::Dictionary application_;
    base::Dictionary registration_;
    bool pendingWrite_ = false;
    bool fileWasDamaged_ = false;
};

}  // namespace fnd
