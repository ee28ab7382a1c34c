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

    const std::optional<std::string>& refreshSelect() const { return refreshSelect_; }
    void setRefreshSelect(std::optional<std::string> action) { refreshSelect_ = std::move(action); }
    std::shared_ptr<ActionTarget> executeObj() const { return executeObj_.lock(); }
    void setExecuteObj(std::weak_ptr<ActionTarget> target) { executeObj_ = std::move(target); }
    // Null stands for an absent argument.
    const base::Value& refreshParameter() const { return refreshParameter_; }
    void setRefreshParameter(base::Value argument) { refreshParameter_ = std::move(argument); }
    const std::optional<std::string>& backSelect() const { return backSelect_; }
    void setBackSelect(std::optional<std::string> action) { backSelect_ = std::move(action); }
    const base::Value& backParameter() const { return backParameter_; }
    void setBackParameter(base::Value argument) { backParameter_ = std::move(argument); }

    // Whether a tap would act: the target is alive, the action is set and the
    // target answers it.
    bool canPerformRefresh() const { return canPerform(refreshSelect_); }
    bool canPerformBack() const { return canPerform(backSelect_); }
    // Performs the action on the target with its argument when it can; false
    // (and nothing happens) otherwise.
    bool performRefresh() const { return perform(refreshSelect_, refreshParameter_); }
    bool performBack() const { return perform(backSelect_, backParameter_); }

private:
    bool canPerform(const std::optional<std::string>& action) const;
    bool perform(const std::optional<std::string>& action, const base::Value& argument) const;

    std::optional<std::string> refreshSelect_;
    std::weak_ptr<ActionTarget> executeObj_;
    base::Value refreshParameter_;
    std::optional<std::string> backSelect_;
    base::Value backParameter_;
};

// The options of one request: the failed page's navigation type (how much of
// the page the error view covers), the encryption type (carried, unused) and
// the error record.
class RequestParameterModel {
public:
    std::int64_t navType() const { return navType_; }
    void setNavType(std::int64_t value) { navType_ = value; }
    std::int64_t encryptType() const { return encryptType_; }
    void setEncryptType(std::int64_t value) { encryptType_ = value; }
    const std::shared_ptr<ErrorParameterModel>& errorModel() const { return errorModel_; }
    void setErrorModel(std::shared_ptr<ErrorParameterModel> model) { errorModel_ = std::move(model); }

    // A new error record with the five values, replacing any earlier one.
    void setErrorRefreshSelect(std::optional<std::string> refreshSelect, base::Value refreshParameter,
                               std::optional<std::string> backSelect, base::Value backParameter,
                               std::weak_ptr<ActionTarget> executeObj);
    // A new error record with only the target set.
    void setErrorExecuteObj(std::weak_ptr<ActionTarget> executeObj);

private:
    std::int64_t navType_ = 0;
    std::int64_t encryptType_ = 0;
    std::shared_ptr<ErrorParameterModel> errorModel_;
};
