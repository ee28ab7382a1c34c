#pragma once

#include <memory>
#include <string>

#include "app/utilities/electricity/requests/HttpModelObject.h"

// The power-grid information server's queries: each names its method and
// the method's version, and the record each element of the reply's list
// becomes. The caller's parameters are copied; "method" and "appVersion"
// are set on the copy, replacing any the caller gave.
class GridMethodRequest : public HttpModelObject {
public:
    // The server method and its version, as the query names them.
    virtual const char* methodName() const = 0;
    virtual const char* methodVersion() const = 0;

    void getDataWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                               FailedBlock failed) override;

protected:
    using HttpModelObject::HttpModelObject;
};

// An account's bills (ElectrictyBillModel). The method's name is written
// "Electricty", as the server spells it.
class ElectrictyBillList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectrictyBills";
    static constexpr const char* kVersion = "2.0";
    static std::shared_ptr<ElectrictyBillList> create();

    const char* methodName() const override { return kMethod; }
    const char* methodVersion() const override { return kVersion; }

protected:
    ElectrictyBillList();
};

// An account's months in arrears (ElectricityArrearModel).
class ElectricityArrearList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricityArrears";
    static constexpr const char* kVersion = "2.0";
    static std::shared_ptr<ElectricityArrearList> create();

    const char* methodName() const override { return kMethod; }
    const char* methodVersion() const override { return kVersion; }

protected:
    ElectricityArrearList();
};

// An account's payments (ElectricityPayRecordModel).
class ElectricityPayRecordList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricityBillRecord";
    static constexpr const char* kVersion = "3.0";
    static std::shared_ptr<ElectricityPayRecordList> create();

    const char* methodName() const override { return kMethod; }
    const char* methodVersion() const override { return kVersion; }

protected:
    ElectricityPayRecordList();
};

// The grid information's sub-channels (ChannelModel).
class ElectricitySubChannels : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricitySubChannels";
    static constexpr const char* kVersion = "2.0";
    static std::shared_ptr<ElectricitySubChannels> create();

    const char* methodName() const override { return kMethod; }
    const char* methodVersion() const override { return kVersion; }

protected:
    ElectricitySubChannels();
};
