/*
 * Ties each electricity query to its record class and stamps the method name and version on the
 * query before it is sent. A concrete class's constructor hands the base a factory, which later
 * makes one record per object in the reply's list. The name and version come from the virtual
 * methods, so one getDataWithParameters serves these classes.
 */
#include "app/utilities/electricity/requests/ElectricityRequests.h"

#include <utility>

#include "app/utilities/electricity/models/ElectricityModels.h"

namespace {

template <class Model>
HttpModelObject::ModelFactory recordsOf() {
    // The cast to the common base lets a single factory type serve every record class.
    return [] { return std::static_pointer_cast<ModelObject>(Model::create()); };
}

}  // namespace

void GridMethodRequest::getDataWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                                              FailedBlock failed) {
    base::Dictionary query = parameters;
    query.set("method", std::string(methodName()));
    query.set("appVersion", std::string(methodVersion()));
    getResourceWithParameters(query, std::move(completion), std::move(failed));
}

std::shared_ptr<ElectrictyBillList> ElectrictyBillList::create() {
    // The constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<ElectrictyBillList>(new ElectrictyBillList());
}
ElectrictyBillList::ElectrictyBillList() : GridMethodRequest(recordsOf<ElectrictyBillModel>()) {}

std::shared_ptr<ElectricityArrearList> ElectricityArrearList::create() {
    return std::shared_ptr<ElectricityArrearList>(new ElectricityArrearList());
}
ElectricityArrearList::ElectricityArrearList()
    : GridMethodRequest(recordsOf<ElectricityArrearModel>()) {}

std::shared_ptr<ElectricityPayRecordList> ElectricityPayRecordList::create() {
    return std::shared_ptr<ElectricityPayRecordList>(new ElectricityPayRecordList());
}
ElectricityPayRecordList::ElectricityPayRecordList()
    : GridMethodRequest(recordsOf<ElectricityPayRecordModel>()) {}

std::shared_ptr<ElectricitySubChannels> ElectricitySubChannels::create() {
    return std::shared_ptr<ElectricitySubChannels>(new ElectricitySubChannels());
}
ElectricitySubChannels::ElectricitySubChannels() : GridMethodRequest(recordsOf<ChannelModel>()) {}
