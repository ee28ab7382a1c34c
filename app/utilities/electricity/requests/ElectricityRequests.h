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
    const std::string& methodName() const { return method_; }
    const std::string& methodVersion() const { return version_; }

    void getDataWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                               FailedBlock failed) override;

protected:
    GridMethodRequest(std::string method, std::string version, ModelFactory listModelClass);

private:
    std::string method_;
    std::string version_;
};

// An account's bills (ElectrictyBillModel). The method's name is written
// "Electricty", as the server spells it.
class ElectrictyBillList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectrictyBills";
    static std::shared_ptr<ElectrictyBillList> create();

protected:
    ElectrictyBillList();
};

// An account's months in arrears (ElectricityArrearModel).
class ElectricityArrearList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricityArrears";
    static std::shared_ptr<ElectricityArrearList> create();

protected:
    ElectricityArrearList();
};

// An account's payments (ElectricityPayRecordModel).
class ElectricityPayRecordList : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricityBillRecord";
    static std::shared_ptr<ElectricityPayRecordList> create();

protected:
    ElectricityPayRecordList();
};

// The grid information's sub-channels (ChannelModel).
class ElectricitySubChannels : public GridMethodRequest {
public:
    static constexpr const char* kMethod = "GetElectricitySubChannels";
    static std::shared_ptr<ElectricitySubChannels> create();

protected:
    ElectricitySubChannels();
};
