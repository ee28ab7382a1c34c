/*
 * Covers the variant type that carries null, booleans, numbers, text, bytes, dates, containers and
 * shared objects. Two families of readers are contrasted: the "as" and "find" ones return nothing
 * on a wrong kind, while the "Value" ones convert and fall back to zero or false. Other tests fix
 * how dictionaries keep order, how copies and equality behave, when mutable access creates
 * containers, and the exact description text. Containers copy deeply, but objects are shared.
 */
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

TEST(Value, kinds_are_distinct_and_bool_is_not_an_integer) {
    EXPECT_EQ(Value().kind(), Value::Kind::Null);
    EXPECT_EQ(Value(nullptr).kind(), Value::Kind::Null);
    EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
    EXPECT_EQ(Value(1).kind(), Value::Kind::Int);
    EXPECT_EQ(Value(std::int64_t(1) << 40).kind(), Value::Kind::Int);
    EXPECT_EQ(Value(2.5).kind(), Value::Kind::Double);
    EXPECT_EQ(Value("x").kind(), Value::Kind::String);
    // A null C string becomes a null Value, not empty text.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).kind(), Value::Kind::Null);
    EXPECT_EQ(Value(base::toData("ab")).kind(), Value::Kind::Data);
    EXPECT_EQ(Value(base::Date(5)).kind(), Value::Kind::Date);
    EXPECT_EQ(Value(Array{}).kind(), Value::Kind::Array);
    EXPECT_EQ(Value(Dictionary{}).kind(), Value::Kind::Dictionary);
    // The largest unsigned 64-bit number does not fit the signed Int kind, so it is held as a
    // Double.
    EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).kind(), Value::Kind::Double);
}

TEST(Value, strict_readers_return_nothing_on_a_wrong_kind) {
    Value b = true, i = 7, d = 2.5, s = "7";
    EXPECT_EQ(b.asBool(), true);
    EXPECT_FALSE(b.asInt());
    EXPECT_EQ(i.asInt(), 7);
    EXPECT_FALSE(i.asBool());
    // An Int can be read as a double, but a Double is never narrowed: asInt on 2.5 gives nothing.
    EXPECT_EQ(i.asDouble(), 7.0);
    EXPECT_FALSE(d.asInt());
    EXPECT_EQ(d.asDouble(), 2.5);
    EXPECT_FALSE(s.asInt());
    EXPECT_EQ(*s.asString(), "7");
    // Text and container readers return pointers into the Value, with a null pointer meaning a
    // wrong kind, so check before dereferencing.
    EXPECT_EQ(i.asString(), nullptr);
    EXPECT_EQ(s.asArray(), nullptr);
    EXPECT_EQ(s.asDictionary(), nullptr);

    Value dict = Dictionary{{"n", 3}, {"s", "x"}, {"b", false}, {"a", Array{1}}, {"d", Dictionary{{"k", 1}}}};
    EXPECT_EQ(dict.findInt("n"), 3);
    EXPECT_FALSE(dict.findInt("s"));
    EXPECT_FALSE(dict.findInt("missing"));
    EXPECT_EQ(*dict.findString("s"), "x");
    EXPECT_EQ(dict.findString("n"), nullptr);
    EXPECT_EQ(dict.findBool("b"), false);
    EXPECT_EQ(dict.findArray("a")->size(), 1u);
    EXPECT_EQ(dict.findDictionary("d")->findInt("k"), 1);
    // Searching something that is not a dictionary is the same as not finding the key.
    EXPECT_EQ(Value(5).findInt("n"), std::nullopt);
    // Looking up a key beneath an absent one ends in null, so chains of lookups need no check at
    // each step.
    EXPECT_TRUE(dict["missing"]["deeper"].isNull());
    EXPECT_EQ(dict["d"]["k"].intValue(), 1);
}

TEST(Value, dictionary_keeps_insertion_order_and_replacing_keeps_position) {
    Dictionary d;
    d.set("zeta", 1);
    d.set("alpha", 2);
    d.set("mid", 3);
    // Setting an existing key changes its value in its old slot; "alpha" stays second.
    d.set("alpha", 20);
    std::vector<std::string> keys;
    for (const auto& [k, v] : d) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(d.findInt("alpha"), 20);
    EXPECT_TRUE(d.erase("zeta"));
    // The return value tells whether the key was there, so a second removal gives false.
    EXPECT_FALSE(d.erase("zeta"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"alpha", "mid"}));
    d["new"] = "v";
    EXPECT_EQ(d.keys().back(), "new");
}

TEST(Value, large_dictionaries_stay_ordered_and_findable) {
    Dictionary d;
    // Keys go in from 999 down to 0, so position and number run in opposite directions and an
    // accidental sort would show.
    for (int i = 999; i >= 0; --i) d.set("key" + std::to_string(i), i);
    ASSERT_EQ(d.size(), 1000u);
    EXPECT_EQ(d.entryAt(0).key, "key999");
    EXPECT_EQ(d.entryAt(999).key, "key0");
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(d.findInt("key" + std::to_string(i)), i);
    EXPECT_EQ(d.find("nope"), nullptr);
    // Removing every even key shifts the entries that remain, and each later lookup must still
    // find the right one.
    for (int i = 0; i < 1000; i += 2) ASSERT_TRUE(d.erase("key" + std::to_string(i)));
    EXPECT_EQ(d.size(), 500u);
    for (int i = 1; i < 1000; i += 2) ASSERT_EQ(d.findInt("key" + std::to_string(i)), i);
    EXPECT_EQ(d.find("key2"), nullptr);
    EXPECT_EQ(d.entryAt(0).key, "key999");
    // The copy must find keys by itself and compare equal to its source after all those removals.
    Dictionary copy = d;
    EXPECT_EQ(copy.findInt("key501"), 501);
    EXPECT_TRUE(copy == d);
}

TEST(Value, bulk_building_keeps_the_first_position_and_the_last_value_of_a_repeated_key) {
    // Runs with a handful of keys and with a few dozen, so the result must not depend on size.
    for (int n : {3, 40}) {
        Dictionary d;
        for (int i = 0; i < n; ++i) d.appendUnchecked("k" + std::to_string(i), i);
        // This makes n + 1 appended entries with "k1" twice. After finish() there are n: "k1"
        // keeps position 1 and takes the later value, 100.
        d.appendUnchecked("k1", 100);
        d.finish();
        EXPECT_EQ(d.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(d.entryAt(1).key, "k1");
        EXPECT_EQ(d.findInt("k1"), 100);
        EXPECT_EQ(d.findInt("k" + std::to_string(n - 1)), n - 1);
    }
}

TEST(Value, copies_are_deep_and_moves_leave_the_source_usable) {
    Value a = Dictionary{{"list", Array{1, 2}}};
    Value b = a;
    // The change reaches only b's own list; a still counts 2 elements.
    b["list"].push_back(3);
    EXPECT_EQ(a["list"].count(), 2u);
    EXPECT_EQ(b["list"].count(), 3u);
    Value c = std::move(b);
    EXPECT_EQ(c["list"].count(), 3u);
}

TEST(Value, mutable_access_turns_null_into_a_container) {
    Value v;
    // Both levels start out null: v becomes a dictionary to hold "a", and that entry becomes one
    // to hold "b".
    v["a"]["b"] = 1;
    EXPECT_EQ(v["a"]["b"].intValue(), 1);
    Value list;
    list.push_back("x");
    list.push_back(2);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(*list[0].asString(), "x");
    EXPECT_TRUE(std::as_const(list)[5].isNull());  // reading: null when out of range
    EXPECT_THROW(list[5], std::out_of_range);       // mutable access: raises as objectAtIndex: does
    Value n = 3;
    // Only null turns into a container. A number would lose its value, so writing into it throws.
    EXPECT_THROW(n["k"], std::logic_error);
    EXPECT_THROW(n.push_back(1), std::logic_error);
}

TEST(Value, equality_follows_isEqual) {
    EXPECT_EQ(Value(1), Value(1.0));
    // Numbers and booleans compare by value across kinds, even though asInt refuses a Bool. Text
    // never equals a number, and null does not equal 0.
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(), Value(0));
    // Insertion order affects iteration and output but not equality of dictionaries; arrays do
    // compare in order.
    EXPECT_EQ(Value(Dictionary{{"a", 1}, {"b", 2}}), Value(Dictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value(Array{1, 2}), Value(Array{2, 1}));
    EXPECT_EQ(Value(base::Date(3)), Value(base::Date(3)));
}

// One row of the conversion table: an input and what each lenient reader must return for it.
struct Lenient {
    Value value;
    int intValue;
    std::int64_t integerValue;
    double doubleValue;
    bool boolValue;
};

TEST(Value, lenient_conversions_of_numbers_and_texts) {
    // The readers disagree on purpose for some rows. "1e3" is 1 as an integer, which stops at 'e',
    // but 1000 as a double. ".5" is 0.5 yet false, since the boolean reader stops at the point.
    // "99999999999" is cut to the 32-bit maximum by intValue and kept whole by integerValue.
    const Lenient table[] = {
        {Value("7.1.2"), 7, 7, 7.1, true},
        {Value("12abc"), 12, 12, 12, true},
        {Value("abc"), 0, 0, 0, false},
        {Value(" 42"), 42, 42, 42, true},
        {Value("\n\t-3.9x"), -3, -3, -3.9, true},
        {Value("+5"), 5, 5, 5, true},
        {Value(""), 0, 0, 0, false},
        {Value("280.00"), 280, 280, 280, true},
        {Value(".5"), 0, 0, 0.5, false},
        {Value("1e3"), 1, 1, 1000, true},
        {Value("YES"), 0, 0, 0, true},
        {Value("yes"), 0, 0, 0, true},
        {Value("true"), 0, 0, 0, true},
        {Value("t"), 0, 0, 0, true},
        {Value("NO"), 0, 0, 0, false},
        {Value("false"), 0, 0, 0, false},
        {Value("0"), 0, 0, 0, false},
        {Value("007"), 7, 7, 7, true},
        {Value("99999999999"), 2147483647, 99999999999, 99999999999.0, true},
        {Value(2.9), 2, 2, 2.9, true},
        {Value(-2.9), -2, -2, -2.9, true},
        {Value(0.0), 0, 0, 0, false},
        {Value(42), 42, 42, 42, true},
        {Value(true), 1, 1, 1, true},
        {Value(false), 0, 0, 0, false},
        {Value(), 0, 0, 0, false},
        {Value(Array{1}), 0, 0, 0, false},
    };
    for (const auto& row : table) {
        // Adds the input's description to a failure message, since the rows share the same
        // assertions.
        SCOPED_TRACE(row.value.description());
        EXPECT_EQ(row.value.intValue(), row.intValue);
        EXPECT_EQ(row.value.integerValue(), row.integerValue);
        EXPECT_DOUBLE_EQ(row.value.doubleValue(), row.doubleValue);
        EXPECT_EQ(row.value.boolValue(), row.boolValue);
    }
    EXPECT_FLOAT_EQ(Value("7.1.2").floatValue(), 7.1f);
    // Negative input wraps modulo 2^32, for a number and for text alike.
    EXPECT_EQ(Value(-1).unsignedIntValue(), 4294967295u);
    EXPECT_EQ(Value("-1").unsignedIntValue(), 4294967295u);
    EXPECT_EQ(Value(3).unsignedIntValue(), 3u);
    EXPECT_DOUBLE_EQ(Value("280.00").doubleValue() * 3, 840.0);
    // A stored number wraps where text is limited: 3000000000 - 2^32 gives -1294967296, not
    // 2147483647.
    EXPECT_EQ(Value(std::int64_t(3000000000)).intValue(), static_cast<std::int32_t>(3000000000LL));
}

// Pairs a value with the exact text expected, whitespace included.
struct Described {
    Value value;
    const char* text;
};

TEST(Value, description_is_the_platforms_text_form) {
    // At the top level text prints bare, but inside a container anything beyond a plain word or
    // unsigned whole number is quoted: "two words", "2.5", "-1" and "<null>". Quoted text escapes
    // non-ASCII characters as \U and four hex digits. Each nested container is indented four more
    // spaces. Data prints as hex in groups of four bytes, and Date(0) is the start of 2001, not
    // 1970.
    const Described table[] = {
        {Value(0), "0"},
        {Value(2.5), "2.5"},
        {Value(8.1), "8.1"},
        {Value(8.1f), "8.1"},
        {Value(100.0), "100"},
        {Value(-7), "-7"},
        {Value(0.1 + 0.2), "0.30000000000000004"},
        {Value(1e20), "1e+20"},
        {Value(true), "1"},
        {Value(false), "0"},
        {Value(), "<null>"},
        {Value("plain text"), "plain text"},
        {Value(Array{}), "(\n)"},
        {Value(Dictionary{}), "{\n}"},
        {Value(Array{"a", "b"}), "(\n    a,\n    b\n)"},
        {Value(Array{1, true, Value(), 2.5, -1}), "(\n    1,\n    1,\n    \"<null>\",\n    \"2.5\",\n    \"-1\"\n)"},
        {Value(Dictionary{{"key", "value"}}), "{\n    key = value;\n}"},
        {Value(Dictionary{{"b", 1}, {"a", 2}}), "{\n    b = 1;\n    a = 2;\n}"},
        {Value(Dictionary{{"error_code", 0}, {"url", "http://x.cn/a"}, {"name", "two words"}, {"empty", ""}}),
         "{\n    \"error_code\" = 0;\n    url = \"http://x.cn/a\";\n    name = \"two words\";\n    empty = \"\";\n}"},
        {Value(Dictionary{{"title", "中文"}}), "{\n    title = \"\\U4e2d\\U6587\";\n}"},
        {Value(Dictionary{{"q", "say \"hi\"\n"}}), "{\n    q = \"say \\\"hi\\\"\\n\";\n}"},
        {Value(Dictionary{{"data", Dictionary{{"a", 1}}}, {"list", Array{}}}),
         "{\n    data =     {\n        a = 1;\n    };\n    list =     (\n    );\n}"},
        {Value(Array{Dictionary{{"id", 1}}, Dictionary{{"id", 2}}}),
         "(\n        {\n        id = 1;\n    },\n        {\n        id = 2;\n    }\n)"},
        {Value(Array{Array{1}}), "(\n        (\n        1\n    )\n)"},
        {Value(base::toData("Hello")), "<48656c6c 6f>"},
        {Value(base::Date(0)), "2001-01-01 00:00:00 +0000"},
        {Value(base::Date::fromTimeIntervalSince1970(0)), "1970-01-01 00:00:00 +0000"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.value.description(), row.text);
    }
    // The static form takes a pointer, so it can describe the result of a failed find() without a
    // check.
    EXPECT_EQ(Value::description(nullptr), "(null)");
    Value v = 3;
    EXPECT_EQ(Value::description(&v), "3");
    EXPECT_EQ(Value(5).stringValue(), "5");
    EXPECT_EQ(Value("m").stringValue(), "m");
    // "m" 1 equals "1" (3.102): the text form of the number equals the text.
    EXPECT_EQ(Value(1).description(), Value("1").description());
}

// Overrides description() alone; className() must still come out as the name of the derived type.
struct Thing : base::Object {
    std::string description() const override { return "thing"; }
};

TEST(Value, objects_are_held_by_reference) {
    auto thing = std::make_shared<Thing>();
    Value v = thing;
    EXPECT_TRUE(v.isObject());
    // The typed reader hands back the same shared pointer, not a copy of the object.
    EXPECT_EQ(v.asObject<Thing>(), thing);
    EXPECT_EQ(v.description(), "thing");
    Value copy = v;
    // Copying a Value that holds an object copies the reference, so both point to one Thing,
    // unlike arrays and dictionaries.
    EXPECT_EQ(copy.asObject().get(), thing.get());
    EXPECT_EQ(copy, v);
    EXPECT_EQ(thing->className(), "Thing");
    // An empty shared pointer becomes a null Value, so isObject() implies there is an object to
    // use.
    EXPECT_TRUE(Value(std::shared_ptr<Thing>()).isNull());
}

}  // namespace
