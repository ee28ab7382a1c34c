#include "app/utilities/electricity/requests/ElectricityRequests.h"

#include <utility>

#include "app/utilities/electricity/models/ElectricityModels.h"

namespace {

template <class Model>
HttpModelObject::ModelFactory recordsOf() {
    return [] { return std::static_pointer_cast<ModelObject>(Model::create()); };
}

}  // namespace

GridMethodRequest::GridMethodRequest(std::string method, std::string version, ModelFactory listModelClass)
    : HttpModelObject(std::move(listModelClass)), method_(std::move(method)), version_(std::move(version)) {}

void GridMethodRequest::getDataWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                                              FailedBlock failed) {
    base::Dictionary query = parameters;
    query.set("method", method_);
    query.set("appVersion", version_);
    getResourceWithParameters(query, std::move(completion), std::move(failed));
}

std::shared_ptr<ElectrictyBillList> ElectrictyBillList::create() {
    return std::shared_ptr<ElectrictyBillList>(new ElectrictyBillList());
}
ElectrictyBillList::ElectrictyBillList() : GridMethodRequest(kMethod, "2.0", recordsOf<ElectrictyBillModel>()) {}

std::shared_ptr<ElectricityArrearList> ElectricityArrearList::create() {
    return std::shared_ptr<ElectricityArrearList>(new ElectricityArrearList());
}
ElectricityArrearList::ElectricityArrearList()
    : GridMethodRequest(kMethod, "2.0", recordsOf<ElectricityArrearModel>()) {}

std::shared_ptr<ElectricityPayRecordList> ElectricityPayRecordList::create() {
    return std::shared_ptr<ElectricityPayRecordList>(new ElectricityPayRecordList());
}
ElectricityPayRecordList::ElectricityPayRecordList()
    : GridMethodRequest(kMethod, "3.0", recordsOf<ElectricityPayRecordModel>()) {}

std::shared_ptr<ElectricitySubChannels> ElectricitySubChannels::create() {
    return std::shared_ptr<ElectricitySubChannels>(new ElectricitySubChannels());
}
ElectricitySubChannels::ElectricitySubChannels() : GridMethodRequest(kMethod, "2.0", recordsOf<ChannelModel>()) {}
