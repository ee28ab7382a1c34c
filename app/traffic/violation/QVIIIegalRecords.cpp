#include "app/traffic/violation/QVIIIegalRecords.h"

#include "app/network/NullSafe.h"
#include "platform/base/Text.h"

void QVIIIegalCityModel::describeFields(ModelFieldList<QVIIIegalCityModel>& f) {
    f.field("city_name", &QVIIIegalCityModel::city_name);
    f.field("city_code", &QVIIIegalCityModel::city_code);
    f.field("abbr", &QVIIIegalCityModel::abbr);
    f.field("engine", &QVIIIegalCityModel::engine);
    f.field("engineno", &QVIIIegalCityModel::engineno);
    f.field("classa", &QVIIIegalCityModel::classa);
    f.field("class", &QVIIIegalCityModel::classTemp);
    f.field("classno", &QVIIIegalCityModel::classno);
    f.field("regist", &QVIIIegalCityModel::regist);
    f.field("registno", &QVIIIegalCityModel::registno);
}

std::shared_ptr<QVIIIegalCityModel> QVIIIegalCityModel::withReply(const base::Value& element) {
    if (!element.asDictionary()) return nullptr;
    return belvoElementWithDic<QVIIIegalCityModel>(&element);
}

std::shared_ptr<QVIIIegalProvinceModel> QVIIIegalProvinceModel::initWithDic(const base::Value& dic) {
    auto made = std::make_shared<QVIIIegalProvinceModel>();
    made->province = stringObjectForKey(dic, "province");
    made->province_code = stringObjectForKey(dic, "province_code");
    for (const auto& element : arrayObjectForKey(dic, "citys")) {
        if (auto city = QVIIIegalCityModel::withReply(element)) made->citys.push_back(std::move(city));
    }
    return made;
}

void QVIIIegalModel::describeFields(ModelFieldList<QVIIIegalModel>& f) {
    f.field("hphm", &QVIIIegalModel::hphm);
    f.field("date", &QVIIIegalModel::date);
    f.field("area", &QVIIIegalModel::area);
    f.field("act", &QVIIIegalModel::act);
    f.field("handled", &QVIIIegalModel::handled);
    f.field("fen", &QVIIIegalModel::fen);
    f.field("money", &QVIIIegalModel::money);
}

bool QVIIIegalModel::initWithDic(const base::Value* dic) {
    if (dic == nullptr) return true;
    const base::Dictionary* reply = dic->asDictionary();
    if (reply == nullptr) return false;
    hphm = stringObjectForKey(*reply, "hphm");
    date = stringObjectForKey(*reply, "date");
    area = stringObjectForKey(*reply, "area");
    act = stringObjectForKey(*reply, "act");
    handled = stringObjectForKey(*reply, "handled");
    fen = stringObjectForKey(*reply, "fen");
    money = stringObjectForKey(*reply, "money");
    return true;
}

std::shared_ptr<QVIIIegalModel> QVIIIegalModel::withReply(const base::Value& element) {
    if (!element.asDictionary()) return nullptr;
    return belvoElementWithDic<QVIIIegalModel>(&element);
}

namespace {

// The amount with its unit when it counts at least 1, else "".
std::string atLeastOne(const std::string& amount, const std::string& prefix, const std::string& unit) {
    return base::text::integerValue(amount) >= 1 ? prefix + amount + unit : std::string();
}

}  // namespace

std::string QVIIIegalModel::headerPointsText() const { return atLeastOne(fen, "-", "分"); }
std::string QVIIIegalModel::pointsText() const { return atLeastOne(fen, "", "分"); }
std::string QVIIIegalModel::fineText() const { return atLeastOne(money, "", "元"); }
std::string QVIIIegalModel::handlingText() const { return handled == "1" ? "已处理" : "未处理"; }

QVIIIegalCityList readViolationCityList(const base::Value& reply, const std::string& provinceKey,
                                        const std::string& cityName) {
    QVIIIegalCityList list;
    const base::Dictionary* result = reply.asDictionary() ? reply.asDictionary()->findDictionary("result") : nullptr;
    if (!result) return list;
    for (std::size_t i = 0; i < result->size(); ++i) {
        const auto& entry = result->entryAt(i);
        auto province = QVIIIegalProvinceModel::initWithDic(entry.value);
        if (entry.key == provinceKey) {
            for (const auto& city : province->citys) {
                if (city->city_name == cityName) list.serviceCity = city;
            }
        }
        list.provinces.push_back(std::move(province));
    }
    return list;
}

std::vector<std::shared_ptr<QVIIIegalModel>> violationRecords(const base::Value& result) {
    std::vector<std::shared_ptr<QVIIIegalModel>> records;
    for (const auto& element : arrayObjectForKey(result, "lists")) {
        if (auto record = QVIIIegalModel::withReply(element)) records.push_back(std::move(record));
    }
    return records;
}
