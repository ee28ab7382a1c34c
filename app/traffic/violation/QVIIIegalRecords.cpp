/*
 * Turns the data service's replies into city, province and violation records, and derives the
 * texts shown for a violation. The two reply readers at the end walk the reply level by level and
 * hand each element to a record's factory, which refuses what is no dictionary. The records hold
 * the reply's values as plain text; rules such as "at least 1" or "equal to 1" are applied to that
 * text only when a display text is asked for.
 */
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
    // "class" is a reserved word in C++, so the member cannot carry the reply's key as its name.
    // initWithDic repeats this mapping, so a change of key has to be made in both.
    f.field("class", &QVIIIegalCityModel::classTemp);
    f.field("classno", &QVIIIegalCityModel::classno);
    f.field("regist", &QVIIIegalCityModel::regist);
    f.field("registno", &QVIIIegalCityModel::registno);
}

void QVIIIegalCityModel::initWithDic(const base::Dictionary& dic) {
    city_name = stringObjectForKey(dic, "city_name");
    city_code = stringObjectForKey(dic, "city_code");
    abbr = stringObjectForKey(dic, "abbr");
    engine = stringObjectForKey(dic, "engine");
    engineno = stringObjectForKey(dic, "engineno");
    classa = stringObjectForKey(dic, "classa");
    classTemp = stringObjectForKey(dic, "class");
    classno = stringObjectForKey(dic, "classno");
    regist = stringObjectForKey(dic, "regist");
    registno = stringObjectForKey(dic, "registno");
}

std::shared_ptr<QVIIIegalCityModel> QVIIIegalCityModel::withReply(const base::Value& element) {
    const base::Dictionary* dic = element.asDictionary();
    // The null result is what the list readers test for before they add a record.
    if (!dic) return nullptr;
    auto made = create();
    made->initWithDic(*dic);
    return made;
}

std::shared_ptr<QVIIIegalProvinceModel> QVIIIegalProvinceModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVIIIegalProvinceModel>();
    made->province = stringObjectForKey(dic, "province");
    made->province_code = stringObjectForKey(dic, "province_code");
    for (const auto& element : arrayObjectForKey(dic, "citys")) {
        // A refused element leaves no gap: positions in citys count usable cities only, and the
        // form's city rows refer to these positions.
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

// isSelect is not touched, so a newly created record keeps its default "0" and its section starts
// collapsed.
void QVIIIegalModel::initWithDic(const base::Dictionary& dic) {
    hphm = stringObjectForKey(dic, "hphm");
    date = stringObjectForKey(dic, "date");
    area = stringObjectForKey(dic, "area");
    act = stringObjectForKey(dic, "act");
    handled = stringObjectForKey(dic, "handled");
    fen = stringObjectForKey(dic, "fen");
    money = stringObjectForKey(dic, "money");
}

std::shared_ptr<QVIIIegalModel> QVIIIegalModel::withReply(const base::Value& element) {
    const base::Dictionary* dic = element.asDictionary();
    if (!dic) return nullptr;
    auto made = create();
    made->initWithDic(*dic);
    return made;
}

namespace {

// The amount with its unit when it counts at least 1, else "".
std::string atLeastOne(const std::string& amount, const std::string& prefix, const std::string& unit) {
    // The number decides, but the original text is shown: "3" with prefix "-" and unit "分" gives
    // "-3分", while "0" gives "".
    return base::text::integerValue(amount) >= 1 ? prefix + amount + unit : std::string();
}

}  // namespace

std::string QVIIIegalModel::headerPointsText() const { return atLeastOne(fen, "-", "分"); }
std::string QVIIIegalModel::pointsText() const { return atLeastOne(fen, "", "分"); }
std::string QVIIIegalModel::fineText() const { return atLeastOne(money, "", "元"); }
// Anything but exactly "1", the "" of a missing key included, counts as not handled.
std::string QVIIIegalModel::handlingText() const { return handled == "1" ? "已处理" : "未处理"; }

QVIIIegalCityList readViolationCityList(const base::Value& reply, const std::string& provinceKey,
                                        const std::string& cityName) {
    QVIIIegalCityList list;
    const base::Dictionary* result = reply.asDictionary() ? reply.asDictionary()->findDictionary("result") : nullptr;
    if (!result) return list;
    for (std::size_t i = 0; i < result->size(); ++i) {
        // Going by position keeps the reply's order and also gives the entry's key, which the
        // province record itself does not store.
        const auto& entry = result->entryAt(i);
        // A province that is no object reads as one with no name and no cities.
        auto province = QVIIIegalProvinceModel::initWithDic(dictionaryOrEmpty(entry.value));
        if (entry.key == provinceKey) {
            for (const auto& city : province->citys) {
                // The loop runs on after a match, so the last city of that name wins. serviceCity
                // shares the record with citys; it is not a copy.
                if (city->city_name == cityName) list.serviceCity = city;
            }
        }
        // The move has to come after the search above, which still reads the province.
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
