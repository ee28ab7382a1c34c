#pragma once

#include <string>

#include "platform/base/Value.h"

// The binding screen's answer: the account number the user chose.
class SendShuiWuSearchDataDelegate {
public:
    virtual ~SendShuiWuSearchDataDelegate() = default;
    virtual void ToUpdateData(const std::string& account) = 0;
};

// The bound-account list's answer: the account the user picked.
class ToShuiWuBudingDelegate {
public:
    virtual ~ToShuiWuBudingDelegate() = default;
    virtual void ChangetextField(const std::string& account) = 0;
};

// The address confirmation's two buttons.
class UserBudingAlterDelegate {
public:
    virtual ~UserBudingAlterDelegate() = default;
    virtual void cancelButtonPressed() {}
    virtual void sureButtonPressed() {}
};

// A tapped payment of the payment-record page.
class ToPayFeesOrderViewOperationDelegate {
public:
    virtual ~ToPayFeesOrderViewOperationDelegate() = default;
    virtual void ToPushFeesOrderDetailView(const base::Value& payment) = 0;
};
