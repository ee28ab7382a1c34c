#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// An object on which actions are performed by name, each with one argument
// (what the platform does when it performs a selector by name). A target that
// does not answer an action is left alone.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    virtual bool respondsToAction(std::string_view action) const = 0;
    virtual void performAction(std::string_view action, const base::Value& argument) = 0;
};

// A target whose actions are a table of named calls: screens add theirs at
// set-up.
class ActionTable : public ActionTarget {
public:
    void addAction(std::string name, std::function<void(const base::Value&)> call) {
        actions_[std::move(name)] = std::move(call);
    }
    bool respondsToAction(std::string_view action) const override { return actions_.find(action) != actions_.end(); }
    void performAction(std::string_view action, const base::Value& argument) override {
        auto found = actions_.find(action);
        if (found != actions_.end()) found->second(argument);
    }

private:
    std::map<std::string, std::function<void(const base::Value&)>, std::less<>> actions_;
};
