#include "app/network/RequestParameterModel.h"

std::shared_ptr<ErrorParameterModel> ErrorParameterModel::getInstance() {
    static auto* shared = new std::shared_ptr<ErrorParameterModel>(std::make_shared<ErrorParameterModel>());
    return *shared;
}

void ErrorParameterModel::cleanModelData() {
    refreshSelect_.reset();
    executeObj_.reset();
    refreshParameter_ = base::Value();
    backSelect_.reset();
    backParameter_ = base::Value();
}

bool ErrorParameterModel::canPerform(const std::optional<std::string>& action) const {
    auto target = executeObj_.lock();
    return target && action && target->respondsToAction(*action);
}

bool ErrorParameterModel::perform(const std::optional<std::string>& action, const base::Value& argument) const {
    auto target = executeObj_.lock();
    if (!target || !action || !target->respondsToAction(*action)) return false;
    // Copies: the action may clear or replace this record.
    std::string name = *action;
    base::Value copy = argument;
    target->performAction(name, copy);
    return true;
}

void RequestParameterModel::setErrorRefreshSelect(std::optional<std::string> refreshSelect,
                                                  base::Value refreshParameter, std::optional<std::string> backSelect,
                                                  base::Value backParameter, std::weak_ptr<ActionTarget> executeObj) {
    auto model = std::make_shared<ErrorParameterModel>();
    model->setRefreshSelect(std::move(refreshSelect));
    model->setRefreshParameter(std::move(refreshParameter));
    model->setBackSelect(std::move(backSelect));
    model->setBackParameter(std::move(backParameter));
    model->setExecuteObj(std::move(executeObj));
    errorModel_ = std::move(model);
}

void RequestParameterModel::setErrorExecuteObj(std::weak_ptr<ActionTarget> executeObj) {
    auto model = std::make_shared<ErrorParameterModel>();
    model->setExecuteObj(std::move(executeObj));
    errorModel_ = std::move(model);
}
