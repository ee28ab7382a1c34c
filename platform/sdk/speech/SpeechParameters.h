#pragma once

// The parameters of a speech SDK session object (recognizer, synthesiser):
// text values by key, in the order they were set.

#include <string>

#include "platform/base/Value.h"

namespace sdk {

class SpeechParameters {
public:
    // Sets one parameter; an empty value removes it. False for an empty key.
    bool set(const std::string& value, const std::string& key) {
        if (key.empty()) return false;
        if (value.empty()) {
            values_.erase(key);
        } else {
            values_.set(key, value);
        }
        return true;
    }
    // The value, or "" when the key is not set.
    std::string get(const std::string& key) const {
        const std::string* value = values_.findString(key);
        return value ? *value : std::string();
    }
    const base::Dictionary& all() const { return values_; }

private:
    base::Dictionary values_;
};

}  // namespace sdk
