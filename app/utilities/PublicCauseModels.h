#pragma once

// The public utilities' reply records from the new API host: the notices
// of the public-utilities screen and the water, electricity and gas
// companies of the company lists. Every field is a text read null-safely:
// a missing key or null gives "", a number its decimal text.

#include <string>
#include <vector>

#include "platform/base/Value.h"

// One utility notice; `type` names the utility: "1" water, "3"
// electricity, anything else gas.
struct QVNoticeModel {
    explicit QVNoticeModel(const base::Dictionary& dic);
    // initWithDic: the notice read from one reply record.
    static QVNoticeModel initWithDic(const base::Dictionary& dic) { return QVNoticeModel(dic); }

    std::string title;
    std::string addtime;
    std::string content;
    std::string type;
};

struct QVWaterModel {
    explicit QVWaterModel(const base::Dictionary& dic);
    // initWithDic: the company read from one reply record.
    static QVWaterModel initWithDic(const base::Dictionary& dic) { return QVWaterModel(dic); }

    std::string company;
    std::string price;
    std::string contact;
    std::string address;
};

// An electricity company; `miaosu` describes its prices.
struct QVWireModel {
    explicit QVWireModel(const base::Dictionary& dic);
    // initWithDic: the company read from one reply record.
    static QVWireModel initWithDic(const base::Dictionary& dic) { return QVWireModel(dic); }

    std::string company;
    std::string miaosu;
};

struct QVGasModel {
    explicit QVGasModel(const base::Dictionary& dic);
    // initWithDic: the company read from one reply record.
    static QVGasModel initWithDic(const base::Dictionary& dic) { return QVGasModel(dic); }

    std::string company;
    std::string price;
    std::string contact;
};

// The records of a reply's "data" array in reply order; elements that are
// no objects are skipped, and a missing, null or non-array "data" gives
// none. A model with an initWithDic is made with it.
template <class Model>
std::vector<Model> modelsFromReplyData(const base::Value* reply) {
    std::vector<Model> models;
    if (!reply) return models;
    const base::Dictionary* top = reply->asDictionary();
    const base::Value* data = top ? top->find("data") : nullptr;
    const base::Array* elements = data ? data->asArray() : nullptr;
    if (!elements) return models;
    for (const base::Value& element : *elements) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        if constexpr (requires { Model::initWithDic(*record); }) {
            models.push_back(Model::initWithDic(*record));
        } else {
            models.emplace_back(*record);
        }
    }
    return models;
}
