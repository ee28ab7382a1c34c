/*
 * Ties the key names of the grid server's records to C++ members, one describeFields per record
 * class, and reads a member back by key name. Each field call pairs a key with a member pointer,
 * and electricityFieldValue looks the key up in that same list, so a key changed here changes the
 * lookup by name too.
 */
#include "app/utilities/electricity/models/ElectricityModels.h"

float ElectricityArrearModel::owe_sum() const {
    // Exactly 0 counts as not given, so a missing total and a sent 0 both fall through: fee_need
    // 120.5 and owe_damage 3 give 123.5, while a given 200 is returned as it is.
    if (oweSumGiven_ != 0) return oweSumGiven_;
    return fee_need + static_cast<float>(owe_damage);
}

void ElectricityArrearModel::describeFields(ModelFieldList<ElectricityArrearModel>& f) {
    f.field("fee_need", &ElectricityArrearModel::fee_need);
    f.field("fee_indeed", &ElectricityArrearModel::fee_indeed);
    f.field("owe_electricity", &ElectricityArrearModel::owe_electricity);
    f.field("owe_damage", &ElectricityArrearModel::owe_damage);
    // The raw member takes the server's number; reads go through the fallback above.
    f.field("owe_sum", &ElectricityArrearModel::oweSumGiven_, &ElectricityArrearModel::owe_sum);
    f.field("time", &ElectricityArrearModel::time);
}

void ElectricityPayRecordModel::describeFields(ModelFieldList<ElectricityPayRecordModel>& f) {
    f.field("fee", &ElectricityPayRecordModel::fee);
    f.field("fee_punishment", &ElectricityPayRecordModel::fee_punishment);
    f.field("fee_all", &ElectricityPayRecordModel::fee_all);
    f.field("time", &ElectricityPayRecordModel::time);
    f.field("pay_type", &ElectricityPayRecordModel::pay_type);
    f.field("unit", &ElectricityPayRecordModel::unit);
}

void ElectrictyBillModel::describeFields(ModelFieldList<ElectrictyBillModel>& f) {
    f.field("peak_value", &ElectrictyBillModel::peak_value);
    f.field("valley_value", &ElectrictyBillModel::valley_value);
    f.field("peak_price", &ElectrictyBillModel::peak_price);
    f.field("valley_price", &ElectrictyBillModel::valley_price);
    f.field("sum_value", &ElectrictyBillModel::sum_value);
    f.field("sum_price", &ElectrictyBillModel::sum_price);
    f.field("report_time", &ElectrictyBillModel::report_time);
    f.field("from_time", &ElectrictyBillModel::from_time);
    f.field("end_time", &ElectrictyBillModel::end_time);
}

void ChannelModel::describeFields(ModelFieldList<ChannelModel>& f) {
    f.field("channel_id", &ChannelModel::channel_id);
    f.field("channel_name", &ChannelModel::channel_name);
}

base::Value electricityFieldValue(const ModelObject& record, const std::string& key) {
    const ModelField* field = record.fields().find(key);
    // An unknown key gives an empty Value, not an error.
    return field ? field->access->get(record) : base::Value();
}
