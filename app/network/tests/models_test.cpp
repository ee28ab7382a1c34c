/*
 * Checks models that are filled from reply dictionaries by key name, and the readers that tolerate
 * nulls beside them. A sample class ties key names to members in describeFields; filling, listing,
 * archiving, comparing and describing all work from that table. The three model roots differ in
 * how they fill: ModelObject takes inherited keys and skips null, DicElement turns null into empty
 * text, and BaseOfDravinModel fills from a dictionary just the keys the class declares itself. The
 * helpers at the end give empty results where a value is missing, null or of the wrong kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/network/BaseOfDravinModel.h"
#include "app/network/DicElement.h"
#include "app/network/ModelObject.h"
#include "app/network/NullSafe.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/foundation/KeyedArchiver.h"

// Two sample feature models of the kind later subsystems declare, one line
// per reply key.
class PowerBillModel : public ModelClass<PowerBillModel, ModelObject> {
public:
    std::string channel_id;
    // Optional, so that an absent value differs from an empty one: the description prints (null)
    // here but nothing after channel_id.
    std::optional<std::string> report_time;
    float peak_value = 0;
    std::int32_t days = 0;
    // Takes any JSON value unconverted, such as an array or a dictionary.
    base::Value extra;

    // The order of these calls is the order of allKeys and of the description's lines, so moving
    // one changes both.
    static void describeFields(ModelFieldList<PowerBillModel>& f) {
        f.field("channel_id", &PowerBillModel::channel_id);
        f.field("report_time", &PowerBillModel::report_time);
        f.field("peak_value", &PowerBillModel::peak_value);
        f.field("days", &PowerBillModel::days);
        f.field("extra", &PowerBillModel::extra);
    }
};

// The second template argument names the parent, whose fields follow this class's own: 2 here and
// 5 inherited give 7 keys. describeFields therefore must not repeat the inherited ones.
class ArrearModel : public ModelClass<ArrearModel, PowerBillModel> {
public:
    std::string arrear;
    // Null until a fill brings a dictionary under this key, which then creates the nested model.
    std::shared_ptr<PowerBillModel> last_bill;

    static void describeFields(ModelFieldList<ArrearModel>& f) {
        f.field("arrear", &ArrearModel::arrear);
        f.field("last_bill", &ArrearModel::last_bill);
    }
};

// Shares the key channel_id with PowerBillModel but not its class, so a comparison between the two
// shows that equal keys and values are not enough.
class OtherModel : public ModelClass<OtherModel, ModelObject> {
public:
    std::string channel_id;
    static void describeFields(ModelFieldList<OtherModel>& f) { f.field("channel_id", &OtherModel::channel_id); }
};

class NewsElement : public ModelClass<NewsElement, DicElement> {
public:
    std::string id;
    std::string title;
    // Kept as the JSON value it came as, while id and title are turned into text.
    base::Value img;
    static void describeFields(ModelFieldList<NewsElement>& f) {
        f.field("id", &NewsElement::id);
        f.field("title", &NewsElement::title);
        f.field("img", &NewsElement::img);
    }
};

// This class and WeatherDay declare one key apiece, so a single reply holding both keys shows
// which level of the hierarchy gets filled.
class WeatherBase : public ModelClass<WeatherBase, BaseOfDravinModel> {
public:
    std::string city;
    static void describeFields(ModelFieldList<WeatherBase>& f) { f.field("city", &WeatherBase::city); }
};

class WeatherDay : public ModelClass<WeatherDay, WeatherBase> {
public:
    std::string temp;
    static void describeFields(ModelFieldList<WeatherDay>& f) { f.field("temp", &WeatherDay::temp); }
};

namespace {

// The parse result is dereferenced without a check, so the text passed in must be valid JSON.
base::Value json(std::string_view text) { return *base::json::parse(text); }

TEST(ModelObjectTest, the_key_list_is_the_class_own_fields_then_its_ancestors_fields) {
    auto arrear = ArrearModel::create();
    EXPECT_EQ(arrear->allKeys(),
              (std::vector<std::string>{"arrear", "last_bill", "channel_id", "report_time", "peak_value", "days", "extra"}));
    // The root contributes no keys, so the list ends with those of the topmost sample class.
    EXPECT_TRUE(ModelObject::modelFields().all().empty());

    std::vector<std::string> enumerated;
    for (const std::string& key : *arrear) enumerated.push_back(key);
    EXPECT_EQ(enumerated, arrear->allKeys()) << "enumerating a model walks its key names in order";
}

TEST(ModelObjectTest, filling_converts_numbers_and_texts_skips_null_and_ignores_unknown_keys) {
    auto bill = PowerBillModel::create();
    // Set to something other than the default, so that a skipped null can be told from one
    // converted to 0.
    bill->days = 9;
    // json returns a temporary and asDictionary points into it; it lives until the end of this
    // statement, which covers the call.
    bill->setModelFromJsonDictionary(
        *json(R"({"channel_id":12,"peak_value":"12.5","days":null,"unknown":1,"extra":[1,2]})").asDictionary());
    EXPECT_EQ(bill->channel_id, "12");
    EXPECT_FLOAT_EQ(bill->peak_value, 12.5f);
    EXPECT_EQ(bill->days, 9) << "a null value leaves the field as it was";
    EXPECT_FALSE(bill->report_time.has_value());
    EXPECT_EQ(bill->extra, json("[1,2]"));

    // A second fill changes just what it brings: peak_value is null and keeps 12.5, while the text
    // "7" becomes the number 7.
    bill->setModelFromJsonDictionary(*json(R"({"peak_value":null,"days":"7"})").asDictionary());
    EXPECT_FLOAT_EQ(bill->peak_value, 12.5f);
    EXPECT_EQ(bill->days, 7);
}

TEST(ModelObjectTest, a_nested_dictionary_fills_a_nested_model_field) {
    auto arrear = ArrearModel::create();
    arrear->setModelFromJsonDictionary(
        *json(R"({"arrear":"3.2","channel_id":"a","last_bill":{"channel_id":"b","days":4}})").asDictionary());
    // The field was null before the fill. The same key channel_id occurs on both levels, and "a"
    // and "b" must not be mixed up.
    ASSERT_TRUE(arrear->last_bill);
    EXPECT_EQ(arrear->last_bill->channel_id, "b");
    EXPECT_EQ(arrear->last_bill->days, 4);
    EXPECT_EQ(arrear->channel_id, "a");
}

// Gives a value to each of the seven keys, so a round trip covers text, optional text, a float, an
// integer, a dictionary and a nested model.
std::shared_ptr<ArrearModel> sampleArrear() {
    auto arrear = ArrearModel::create();
    arrear->setModelFromJsonDictionary(*json(
        R"({"arrear":"3.2","channel_id":"a","report_time":"2024-03-01 09:00:00","peak_value":1.5,"days":2,
            "extra":{"k":"v"},"last_bill":{"channel_id":"b"}})").asDictionary());
    return arrear;
}

TEST(ModelObjectTest, archiving_and_copying_give_equal_models_with_equal_hashes) {
    auto arrear = sampleArrear();
    auto data = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(arrear));
    ASSERT_TRUE(data);
    auto back = fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    auto restored = back->asObject<ArrearModel>();
    ASSERT_TRUE(restored);
    // A separate object, so the equality below has to come from comparing values and not from
    // identity.
    EXPECT_NE(restored.get(), arrear.get());
    // The restored last_bill is another object too, so nested models have to be compared by value
    // for this to hold.
    EXPECT_TRUE(restored->isEqual(*arrear));
    EXPECT_EQ(restored->hash(), arrear->hash());
    EXPECT_FLOAT_EQ(restored->peak_value, 1.5f);
    EXPECT_EQ(restored->report_time, arrear->report_time);

    // The cast is sound because a copy has the class of the model it was made from. The copy is
    // shallow: a change made inside last_bill through one model shows in the other.
    auto copy = std::static_pointer_cast<ArrearModel>(arrear->copyWithZone());
    EXPECT_TRUE(copy->isEqual(*arrear));
    EXPECT_EQ(copy->last_bill, arrear->last_bill) << "a copy shares its values";
}

TEST(ModelObjectTest, equality_needs_the_receivers_class_and_equal_values_and_two_absent_values_are_equal) {
    auto a = PowerBillModel::create();
    auto b = PowerBillModel::create();
    EXPECT_TRUE(a->isEqual(*b)) << "all absent or default";
    // Equal models must hash alike, or a hashed lookup would miss them.
    EXPECT_EQ(a->hash(), b->hash());
    b->days = 1;
    EXPECT_FALSE(a->isEqual(*b));

    auto other = OtherModel::create();
    EXPECT_TRUE(other->isEqual(*OtherModel::create()));
    auto blankBill = PowerBillModel::create();
    // Both channel_id values are empty, so the class alone makes the difference.
    EXPECT_FALSE(blankBill->isEqual(*other)) << "another class, even with a common key";
    EXPECT_FALSE(other->isEqual(*blankBill));
    auto arrear = ArrearModel::create();
    // Equality is not symmetric between a parent and a subclass, because the receiver sets both
    // the class asked for and the keys compared. PowerBillModel's five keys hold equal defaults in
    // both objects, but blankBill is no ArrearModel, so the reverse comparison fails.
    EXPECT_TRUE(blankBill->isEqual(*arrear)) << "a subclass compares on the receiver's keys";
    EXPECT_FALSE(arrear->isEqual(*blankBill)) << "the parent is not of the subclass";
}

TEST(ModelObjectTest, the_description_lists_each_key_with_nested_models_arrays_and_dictionaries_indented) {
    auto arrear = ArrearModel::create();
    arrear->arrear = "3";
    arrear->last_bill = PowerBillModel::create();
    arrear->last_bill->channel_id = "b";
    arrear->extra = json(R"({"k":"v"})");
    const std::string text = arrear->description();
    std::string nested;
    // The nested model's text contains its own address, so it is produced by the same writer at
    // level 2 and pasted into the expected text; two checks further down look at its content.
    arrear->last_bill->writeToDescription(nested, 2);
    // The keys come in allKeys order, one tab deep. An empty text leaves nothing after the equals
    // sign, an absent optional prints (null), and a dictionary starts on its own line one level
    // deeper.
    const std::string expected = base::format("<ArrearModel %p", static_cast<const void*>(arrear.get())) +
                                 "\n\tarrear = 3" + "\n\t" + nested + "\n\tchannel_id = " +
                                 "\n\treport_time = (null)" + "\n\tpeak_value = 0" + "\n\tdays = 0" +
                                 "\n\textra =\n\t\tk = v" + ">";
    EXPECT_EQ(text, expected);
    // The opening bracket and the 14 letters of the class name make 15 characters.
    EXPECT_EQ(nested.substr(0, 15), "<PowerBillModel");
    EXPECT_NE(nested.find("\n\t\tchannel_id = b"), std::string::npos);

    auto bill = PowerBillModel::create();
    bill->extra = json(R"([1,"x"])");
    // Array elements have no key, so they stand alone on their lines, and the closing bracket
    // follows the last one directly.
    EXPECT_NE(bill->description().find("\n\textra =\n\t\t1\n\t\tx>"), std::string::npos);
    std::string written = "before ";
    bill->writeToDescription(written, 1);
    EXPECT_EQ(written, "before " + bill->description()) << "writing appends to the text given";
}

TEST(DicElementTest, numbers_become_texts_null_becomes_empty_text_and_unknown_keys_are_ignored) {
    // The cast turns the temporary into something whose address can be taken. The pointer is valid
    // during this statement alone, yet img is read afterwards, so the model must not depend on it.
    auto news = DicElement::elementWithDic<NewsElement>(
        &static_cast<const base::Value&>(json(R"({"id":5,"title":null,"other":"x","img":[1]})")));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->id, "5");
    EXPECT_EQ(news->title, "");
    EXPECT_EQ(news->img, json("[1]"));

    auto decimal = DicElement::elementWithDic<NewsElement>(&static_cast<const base::Value&>(json(R"({"id":2.5})")));
    // The fraction is kept, whereas the whole number 5 above becomes "5" without a decimal point.
    EXPECT_EQ(decimal->id, "2.5");
    base::Value notADictionary = json("[1]");
    // A value of the wrong kind gives no model at all, unlike the null pointer below, so callers
    // have to check the result.
    EXPECT_EQ(DicElement::elementWithDic<NewsElement>(&notADictionary), nullptr);
    EXPECT_TRUE(DicElement::elementWithDic<NewsElement>(nullptr)) << "no dictionary makes an empty model";
}

TEST(BaseOfDravinModelTest, only_the_class_own_keys_are_filled_never_a_parents) {
    base::Value reply = json(R"({"city":"Hefei","temp":21})");
    auto day = BaseOfDravinModel::belvoElementWithDic<WeatherDay>(&reply);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->temp, "21");
    EXPECT_EQ(day->city, "");
    // The same reply fills city when the class that declares it is asked for, so it was the level
    // and not the key that kept it empty above.
    auto base = BaseOfDravinModel::belvoElementWithDic<WeatherBase>(&reply);
    EXPECT_EQ(base->city, "Hefei");
    base::Value text("x");
    EXPECT_EQ(BaseOfDravinModel::belvoElementWithDic<WeatherDay>(&text), nullptr);

    // The setter itself is the plain key-value setter with the conversion:
    // an inherited key set by name is taken, an unknown one ignored.
    day->setValue(base::Value(7), "city");
    day->setValue(base::Value("x"), "unknown");
    // Setting by name reaches the parent's field and converts the number 7 to text, which filling
    // from a dictionary did not do.
    EXPECT_EQ(day->city, "7");
}

TEST(NullSafeTest, dictionary_readers_answer_for_missing_null_and_wrong_kinds) {
    const base::Value reply = json(R"({"n":3,"s":"t","z":null,"list":[1,null,2],"d":{"a":1}})");
    const base::Dictionary& d = *reply.asDictionary();
    EXPECT_EQ(stringObjectForKey(d, "n"), "3");
    EXPECT_EQ(stringObjectForKey(d, "s"), "t");
    // Null and missing both read as empty text, so a caller cannot tell them apart by the result.
    EXPECT_EQ(stringObjectForKey(d, "z"), "");
    EXPECT_EQ(stringObjectForKey(d, "missing"), "");
    // Despite its name this reader returns text as well, "3" and not 3.
    EXPECT_EQ(numberObjectForKey(d, "n"), "3");
    // Nulls are dropped, so positions shift: 2 sits at index 2 in the reply but at index 1 in the
    // result.
    EXPECT_EQ(arrayObjectForKey(d, "list"), (base::Array{1, 2}));
    EXPECT_TRUE(arrayObjectForKey(d, "d").empty());
    EXPECT_TRUE(arrayObjectForKey(d, "z").empty());
    EXPECT_EQ(dictionaryObjectForKey(d, "d"), (base::Dictionary{{"a", 1}}));
    EXPECT_TRUE(dictionaryObjectForKey(d, "list").empty());
    EXPECT_EQ(stringObjectForKey(json("[1]"), "n"), "") << "a reply that is no dictionary reads as empty";
    // The addresses are compared, which shows that no copy is made; the returned reference is good
    // only as long as the reply lives.
    EXPECT_EQ(&dictionaryOrEmpty(reply), &d) << "a dictionary is read in place";
    for (const char* other : {"[1]", "\"t\"", "null", "3"}) {
        EXPECT_TRUE(dictionaryOrEmpty(json(other)).empty()) << other;
    }
}

TEST(NullSafeTest, array_and_setter_helpers_never_fail) {
    base::Array items{1, base::Value(), 2};
    // With three items, index 3 is the first one past the end.
    EXPECT_EQ(pObjectAtIndex(items, 3), nullptr);
    // A null item gives the same nullptr as an index out of range, so nullptr does not mean that
    // the array has ended.
    EXPECT_EQ(pObjectAtIndex(items, 1), nullptr);
    ASSERT_NE(pObjectAtIndex(items, 2), nullptr);
    EXPECT_EQ(*pObjectAtIndex(items, 2), base::Value(2));
    base::Dictionary d;
    // A null pointer stores an empty text under the key instead of leaving the key out.
    setPObject(d, nullptr, "k");
    EXPECT_EQ(d.get("k"), base::Value(""));
    base::Value v(7);
    setPObject(d, &v, "k");
    // The second call replaces the value stored under the same key.
    EXPECT_EQ(d.get("k"), base::Value(7));
}

}  // namespace
