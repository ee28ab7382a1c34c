#pragma once

// The records of the violation query, read from the data service's replies.
// Every text field is the reply's text (a number arrives as its decimal
// text, a missing key or null as "").

#include <memory>
#include <string>
#include <vector>

#include "app/network/BaseOfDravinModel.h"
#include "platform/base/Value.h"

// One city of the city list, with its rules on the vehicle numbers it needs.
class QVIIIegalCityModel : public ModelClass<QVIIIegalCityModel, BaseOfDravinModel> {
public:
    std::string city_name;
    std::string city_code;
    // The plate's province character.
    std::string abbr;
    // "1": the city needs the engine number.
    std::string engine;
    std::string engineno;
    std::string classa;
    // "1": the city needs the frame number (reply key "class").
    std::string classTemp;
    std::string classno;
    std::string regist;
    std::string registno;

    static void describeFields(ModelFieldList<QVIIIegalCityModel>& f);
    // Fills every field from one city object with the text getter
    // (stringObjectForKey): a number or a flag as its text, a missing key or
    // null as "", any other value as its text form.
    void initWithDic(const base::Dictionary& dic);
    // A record from one element of "citys"; nothing when it is no dictionary.
    static std::shared_ptr<QVIIIegalCityModel> withReply(const base::Value& element);

    bool needsFrameNumber() const { return classTemp == "1"; }
    bool needsEngineNumber() const { return engine == "1"; }
};

// One province of the city list with its cities in reply order.
class QVIIIegalProvinceModel {
public:
    std::string province;
    std::string province_code;
    std::vector<std::shared_ptr<QVIIIegalCityModel>> citys;

    // From one province object.
    static std::shared_ptr<QVIIIegalProvinceModel> initWithDic(const base::Dictionary& dic);
};

// One violation of a query's "lists".
class QVIIIegalModel : public ModelClass<QVIIIegalModel, BaseOfDravinModel> {
public:
    // "1" while the record's section is expanded, "0" while collapsed.
    std::string isSelect = "0";
    std::string hphm;
    std::string date;
    std::string area;
    std::string act;
    std::string handled;
    std::string fen;
    std::string money;

    static void describeFields(ModelFieldList<QVIIIegalModel>& f);
    // Fills every field but isSelect with the text getter
    // (stringObjectForKey): a number as its decimal text, a missing key or
    // null as "", any other value as its text form.
    void initWithDic(const base::Dictionary& dic);
    // A record from one element of "lists"; nothing when it is no dictionary.
    static std::shared_ptr<QVIIIegalModel> withReply(const base::Value& element);

    bool isExpanded() const { return isSelect != "0"; }
    void toggle() { isSelect = isExpanded() ? "0" : "1"; }
    // "-3分" for points of at least 1, else "".
    std::string headerPointsText() const;
    // "3分" for points of at least 1, else "".
    std::string pointsText() const;
    // "200元" for a fine of at least 1 yuan, else "".
    std::string fineText() const;
    // One rule for header and detail: "已处理" only for "1".
    std::string handlingText() const;
};

// The city list as the form uses it: one province per key of the reply's
// "result", in the order the reply holds them (none when "result" is no
// object), and the service city: under the province of key `provinceKey`
// the last city named `cityName`, or nothing.
struct QVIIIegalCityList {
    std::vector<std::shared_ptr<QVIIIegalProvinceModel>> provinces;
    std::shared_ptr<QVIIIegalCityModel> serviceCity;
};
QVIIIegalCityList readViolationCityList(const base::Value& reply, const std::string& provinceKey,
                                        const std::string& cityName);

// A query's violations: the elements of "result"'s "lists" in order; empty
// for a null or missing "result" or "lists".
std::vector<std::shared_ptr<QVIIIegalModel>> violationRecords(const base::Value& result);
