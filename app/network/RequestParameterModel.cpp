/*
 * Carries out a request's retry and back actions by name on a weakly held target, and builds the
 * records that describe them. Both buttons go through the same two private methods, which look the
 * target up afresh on each call, so a target that has gone means false rather than a call.
 */
#include "app/network/RequestParameterModel.h"

std::shared_ptr<ErrorParameterModel> ErrorParameterModel::getInstance() {
    static auto* shared = new std::shared_ptr<ErrorParameterModel>(std::make_shared<ErrorParameterModel>());
    return *shared;
}

void ErrorParameterModel::cleanModelData() {
    refreshSelect.reset();
    executeObj.reset();
    refreshParameter = base::Value();
    backSelect.reset();
    backParameter = base::Value();
}

// The order matters: respondsToAction() is reached only with a live target and a name.
bool ErrorParameterModel::canPerform(const std::optional<std::string>& action) const {
    auto target = executeObj.lock();
    return target && action && target->respondsToAction(*action);
}

bool ErrorParameterModel::perform(const std::optional<std::string>& action, const base::Value& argument) const {
    // This strong reference keeps the target alive until the action returns, even if the action
    // drops its other owners.
    auto target = executeObj.lock();
    if (!target || !action || !target->respondsToAction(*action)) return false;
    // Copies: the action may clear or replace this record.
    std::string name = *action;
    base::Value copy = argument;
    target->performAction(name, copy);
    // Means the action was called, not that it succeeded.
    return true;
}

void RequestParameterModel::setErrorRefreshSelect(std::optional<std::string> refreshSelect,
                                                  base::Value refreshParameter, std::optional<std::string> backSelect,
                                                  base::Value backParameter, std::weak_ptr<ActionTarget> executeObj) {
    // A fresh record, so whoever still holds the earlier one keeps its values unchanged.
    auto model = std::make_shared<ErrorParameterModel>();
    model->refreshSelect = std::move(refreshSelect);
    model->refreshParameter = std::move(refreshParameter);
    model->backSelect = std::move(backSelect);
    model->backParameter = std::move(backParameter);
    model->executeObj = std::move(executeObj);
    errorModel = std::move(model);
}

void RequestParameterModel::setErrorExecuteObj(std::weak_ptr<ActionTarget> executeObj) {
    auto model = std::make_shared<ErrorParameterModel>();
    model->executeObj = std::move(executeObj);
    // With both action names absent, canPerformRefresh() and canPerformBack() stay false until a
    // name is set.
    errorModel = std::move(model);
}
