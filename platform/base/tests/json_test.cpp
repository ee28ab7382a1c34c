/*
 * Exercises JSON reading and writing through base::Value. Parsing returns an optional that is
 * empty on failure, with the reason and position placed in an Error when one is passed; writing
 * follows the same pattern. Several tests compare text byte for byte after a round trip, which
 * works because dictionaries keep insertion order and the default output has no spaces.
 */
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace json = base::json;
using base::Array;
using base::Dictionary;
using base::Value;

namespace {

TEST(Json, numbers_keep_their_kind) {
    // A fraction or exponent makes a number a Double even when its value is whole, as with 1.0 and
    // 1e2. The "big" member is 2^64 - 1, too large for a signed 64-bit integer, so it becomes a
    // Double and loses precision.
    auto v = json::parse(R"({"i":1,"d":1.0,"e":1e2,"b":true,"n":null,"neg":-5,"big":18446744073709551615,"s":"x"})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["i"].kind(), Value::Kind::Int);
    EXPECT_EQ((*v)["d"].kind(), Value::Kind::Double);
    EXPECT_EQ((*v)["e"].kind(), Value::Kind::Double);
    EXPECT_EQ((*v)["b"].kind(), Value::Kind::Bool);
    EXPECT_EQ((*v)["n"].kind(), Value::Kind::Null);
    EXPECT_EQ((*v)["neg"].asInt(), -5);
    EXPECT_EQ((*v)["big"].kind(), Value::Kind::Double);
    EXPECT_EQ(*(*v)["s"].asString(), "x");
}

TEST(Json, any_top_level_value) {
    EXPECT_EQ(json::parse("12")->asInt(), 12);
    EXPECT_EQ(*json::parse("\"x\"")->asString(), "x");
    EXPECT_TRUE(json::parse("null")->isNull());
    EXPECT_EQ(json::parse("[1,2]")->count(), 2u);
    EXPECT_EQ(json::parse(" \n{} ")->kind(), Value::Kind::Dictionary);
    // A leading UTF-8 byte order mark is skipped, not reported as a syntax error.
    EXPECT_EQ(json::parse("\xEF\xBB\xBF[]")->kind(), Value::Kind::Array);
}

TEST(Json, insertion_order_kept_through_round_trips) {
    // The keys are neither sorted nor few, so a writer that sorted them or used hash order would
    // change this text.
    std::string text = R"({"zeta":1,"alpha":{"y":[3,2,1],"b":"x","a":null},"mid":true,"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11})";
    auto v = json::parse(text);
    ASSERT_TRUE(v);
    auto keys = v->asDictionary()->keys();
    EXPECT_EQ(keys[0], "zeta");
    EXPECT_EQ(keys[1], "alpha");
    EXPECT_EQ(keys[2], "mid");
    EXPECT_EQ(keys.back(), "k11");
    EXPECT_EQ((*v)["alpha"].asDictionary()->keys(), (std::vector<std::string>{"y", "b", "a"}));
    EXPECT_EQ(json::write(*v), text);
    EXPECT_EQ(json::write(*json::parse(*json::write(*v))), text);

    Value built = Dictionary{{"page", 1}, {"appid", "x"}, {"c", Array{}}};
    EXPECT_EQ(*json::write(built), R"({"page":1,"appid":"x","c":[]})");
}

TEST(Json, a_repeated_key_keeps_its_first_position_and_last_value) {
    auto v = json::parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(v);
    // The second "a" overwrites the value in place, so 3 appears ahead of "b".
    EXPECT_EQ(*json::write(*v), R"({"a":3,"b":2})");
}

TEST(Json, non_ascii_is_written_as_raw_utf8) {
    auto out = json::write(Value("好"));
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "\"\xE5\xA5\xBD\"");
    EXPECT_EQ(out->size(), 5u);  // 3 raw bytes plus quotes
    auto body = json::write(Dictionary{{"k", "好"}});
    // The template has an empty string for "k"; the character adds its three raw UTF-8 bytes and
    // no escape.
    EXPECT_EQ(body->size(), std::string(R"({"k":""})").size() + 3);
    // \u escapes are read into raw UTF-8 too.
    EXPECT_EQ(*json::parse(R"("\u597d\ud83d\ude00")")->asString(), "好\xF0\x9F\x98\x80");
}

TEST(Json, writer_details) {
    EXPECT_EQ(*json::write(Value()), "null");
    // A whole Double is written without a fraction, so 2.0 becomes "2" and would come back from
    // the parser as an Int.
    EXPECT_EQ(*json::write(Array{Value(), true, false, 2.5, 2.0, -0.1, 8.1}), "[null,true,false,2.5,2,-0.1,8.1]");
    EXPECT_EQ(*json::write(Value("a/b\"c\\d\n\x01")), R"("a/b\"c\\d\n\u0001")");
    json::WriteOptions escaped;
    escaped.escapeSlash = true;
    EXPECT_EQ(*json::write(Value("a/b"), escaped), R"("a\/b")");
    json::WriteOptions pretty;
    pretty.pretty = true;
    EXPECT_EQ(*json::write(Dictionary{{"a", 1}, {"b", Array{1, 2}}}, pretty), "{\n  \"a\" : 1,\n  \"b\" : [\n    1,\n    2\n  ]\n}");
    EXPECT_EQ(*json::write(Dictionary{}, pretty), "{}");
}

TEST(Json, unwritable_values_fail) {
    json::Error error;
    // JSON has no form for bytes, dates or NaN, so the writer fails instead of inventing a
    // substitute.
    EXPECT_FALSE(json::write(Dictionary{{"d", base::toData("x")}}, {}, &error));
    EXPECT_NE(error.reason.find("data"), std::string::npos);
    EXPECT_FALSE(json::write(Value(std::nan(""))));
    EXPECT_FALSE(json::isWritable(Array{base::Date(1)}));
    EXPECT_TRUE(json::isWritable(Array{1, "x", Value()}));
}

TEST(Json, errors_say_where_and_why) {
    json::Error error;
    EXPECT_FALSE(json::parse("<html>", &error));
    EXPECT_EQ(error.position, 1u);
    EXPECT_NE(error.reason.find("syntax error"), std::string::npos) << error.reason;
    EXPECT_NE(error.description().find("byte 1"), std::string::npos);
    EXPECT_EQ(json::Error::kCode, 3840);

    EXPECT_FALSE(json::parse("", &error));
    EXPECT_FALSE(error.reason.empty());
    // The next three inputs fail for a trailing comma, text after the finished value, and an
    // unclosed array.
    EXPECT_FALSE(json::parse(R"({"a":1,})", &error));
    EXPECT_FALSE(json::parse(R"({"a":1} x)", &error));
    EXPECT_FALSE(json::parse("[1,2", &error));
    EXPECT_FALSE(json::parse("\"\xFF\"", &error));  // invalid UTF-8
    EXPECT_FALSE(json::parse("{'a':1}"));
}

TEST(Json, data_overload) {
    base::Data bytes = base::toData(R"({"errorCode":"0"})");
    auto v = json::parse(bytes);
    ASSERT_TRUE(v);
    // The member is text, and the lenient reader turns "0" into the number 0.
    EXPECT_EQ((*v)["errorCode"].intValue(), 0);
}

TEST(Json, deep_nesting) {
    // 500 levels stay under the nesting limit of 512, so both reading and writing must succeed.
    std::string text(500, '[');
    text += std::string(500, ']');
    auto v = json::parse(text);
    ASSERT_TRUE(v);
    EXPECT_EQ(*json::write(*v), text);
}

}  // namespace
