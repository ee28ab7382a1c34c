#pragma once

#include <cstdint>
#include <string>

#include "app/network/ModelObject.h"

// The power-grid information server's reply records, one per element of a
// reply's "list". Each field is filled from the key of its own name; a key
// that is missing or null leaves it at zero or empty, and a number may come
// as a JSON number or as numeric text. Amounts are in yuan, energy in
// kilowatt-hours; "peak" and "valley" are the peak and off-peak tariff
// periods, "sum" the total over both.

// One month of arrears.
class ElectricityArrearModel : public ModelClass<ElectricityArrearModel, ModelObject> {
public:
    std::string className() const override { return "ElectricityArrearModel"; }

    float fee_need = 0;
    std::int32_t fee_indeed = 0;
    float owe_electricity = 0;
    std::int32_t owe_damage = 0;
    std::string time;  // "yyyy-MM-dd"

    // The total owed: the server's value, or, when it gave 0, the fee owed
    // plus the penalty. The one reader of the field, so reads of the key by
    // name get the same value.
    float owe_sum() const;

    static void describeFields(ModelFieldList<ElectricityArrearModel>& f);

private:
    // The server's "owe_sum" as it came.
    float oweSumGiven_ = 0;
};

// One payment.
class ElectricityPayRecordModel : public ModelClass<ElectricityPayRecordModel, ModelObject> {
public:
    std::string className() const override { return "ElectricityPayRecordModel"; }

    float fee = 0;
    float fee_punishment = 0;
    float fee_all = 0;
    std::string time;      // "yyyy-MM-dd"
    std::string pay_type;  // shown as the server gives it
    std::string unit;

    static void describeFields(ModelFieldList<ElectricityPayRecordModel>& f);
};

// One billing period.
class ElectrictyBillModel : public ModelClass<ElectrictyBillModel, ModelObject> {
public:
    std::string className() const override { return "ElectrictyBillModel"; }

    float peak_value = 0;
    float valley_value = 0;
    float peak_price = 0;
    float valley_price = 0;
    float sum_value = 0;
    float sum_price = 0;
    std::string report_time;  // "yyyy-MM-dd"
    std::string from_time;
    std::string end_time;

    static void describeFields(ModelFieldList<ElectrictyBillModel>& f);
};

// One sub-channel of the grid's information.
class ChannelModel : public ModelClass<ChannelModel, ModelObject> {
public:
    std::string className() const override { return "ChannelModel"; }

    std::int32_t channel_id = 0;
    std::string channel_name;

    static void describeFields(ModelFieldList<ChannelModel>& f);
};

// The value of a record's field by its key name, through the field's reader;
// nothing when the record has no such field.
base::Value electricityFieldValue(const ModelObject& record, const std::string& key);
