#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/network/ActionTarget.h"
#include "platform/base/Value.h"

// What the network-error view's retry and back buttons do for one request:
// the object to act on and the two actions by name, each with its argument.
// The target is held weakly (targets never own or are owned through this
// record), so a screen that has gone simply gets no action.
class ErrorParameterModel {
public:
    // A shared record, made on first use; the records a RequestParameterModel
    // makes are separate ones.
    static std::shared_ptr<ErrorParameterModel> getInstance();

    // Every field absent.
    void cleanModelData();

    // The retry action by name; absent means no retry.
    std::optional<std::string> refreshSelect;
    // The object both actions are performed on (held weakly: see above).
    std::weak_ptr<ActionTarget> executeObj;
    // The retry action's argument; null stands for an absent argument.
    base::Value refreshParameter;
    // The back action by name; absent means no back action.
    std::optional<std::string> backSelect;
    // The back action's argument; null when absent.
    base::Value backParameter;

    // Whether a tap would act: the target is alive, the action is set and the
    // target answers it.
    bool canPerformRefresh() const { return canPerform(refreshSelect); }
    bool canPerformBack() const { return canPerform(backSelect); }
    // Performs the action on the target with its argument when it can; false
    // (and nothing happens) otherwise.
    bool performRefresh() const { return perform(refreshSelect, refreshParameter); }
    bool performBack() const { return perform(backSelect, backParameter); }

private:
    bool canPerform(const std::optional<std::string>& action) const;
    bool perform(const std::optional<std::string>& action, const base::Value& argument) const;
};

// The options of one request: the failed page's navigation type (how much of
// the page the error view covers), the encryption type (carried, unused) and
// the error record.
class RequestParameterModel {
public:
    // The failed page's navigation type: 1 and 2 cover the whole page.
    std::int64_t navType = 0;
    // The request's encryption type; carried, nothing reads it.
    std::int64_t encryptType = 0;
    // The error record; absent until one of the two setters below makes one.
    std::shared_ptr<ErrorParameterModel> errorModel;

    // A new error record with the five values, replacing any earlier one.
    void setErrorRefreshSelect(std::optional<std::string> refreshSelect, base::Value refreshParameter,
                               std::optional<std::string> backSelect, base::Value backParameter,
                               std::weak_ptr<ActionTarget> executeObj);
    // A new error record with only the target set.
    void setErrorExecuteObj(std::weak_ptr<ActionTarget> executeObj);
};
