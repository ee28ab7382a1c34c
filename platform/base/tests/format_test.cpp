/*
 * Pins the output of a printf-like formatter that also accepts "%@" for objects. Each argument
 * keeps its own type until a conversion asks for it, so a mismatch converts instead of misreading
 * memory: numbers narrow or widen, numeric text is parsed, and "%@" falls back on a description.
 * Null pointers, empty optionals and absent arguments share the text "(null)", whereas a null
 * Value prints as "<null>".
 */
#include "platform/base/Format.h"

#include <gtest/gtest.h>

using base::format;
using base::Value;

namespace {

// Has a description() but no base class, which shows that "%@" needs just the method and not
// base::Object.
struct Named {
    std::string description() const { return "named"; }
};

TEST(Format, conversions_the_parts_use) {
    EXPECT_EQ(format("%d", 42), "42");
    EXPECT_EQ(format("%i", -7), "-7");
    EXPECT_EQ(format("%u", 7u), "7");
    // The value is taken as 32 unsigned bits, so -1 becomes 2^32 - 1.
    EXPECT_EQ(format("%u", -1), "4294967295");
    EXPECT_EQ(format("%ld", 1234567890123LL), "1234567890123");
    EXPECT_EQ(format("%lu", std::uint64_t(18446744073709551615ull)), "18446744073709551615");
    EXPECT_EQ(format("%lld", -5LL), "-5");
    EXPECT_EQ(format("%f", 8.1), "8.100000");
    EXPECT_EQ(format("%lf", 2.5), "2.500000");
    EXPECT_EQ(format("%g", 0.0001), "0.0001");
    EXPECT_EQ(format("%g", 2.5), "2.5");
    // 2.5 is an exact tie and goes to the even neighbour, 2. The same rule turns 0.25 into "0.2"
    // below, since 0.25 is also exact in binary.
    EXPECT_EQ(format("%.0f", 2.5), "2");
    EXPECT_EQ(format("%.0f", 3.7), "4");
    EXPECT_EQ(format("%.0lf", 3.7), "4");
    EXPECT_EQ(format("%.1f", 0.25), "0.2");
    EXPECT_EQ(format("%1.1f", 12.345), "12.3");
    EXPECT_EQ(format("%.2f", 280.0 * 3), "840.00");
    EXPECT_EQ(format("%.3f", 1.0 / 3), "0.333");
    EXPECT_EQ(format("%.6f", 1.5), "1.500000");
    EXPECT_EQ(format("%.10f", 0.1), "0.1000000000");
    EXPECT_EQ(format("%x", 255), "ff");
    EXPECT_EQ(format("%X", 255), "FF");
    EXPECT_EQ(format("%02X", 10), "0A");
    EXPECT_EQ(format("%02x", static_cast<unsigned char>(0xAB)), "ab");
    EXPECT_EQ(format("%02d", 7), "07");
    EXPECT_EQ(format("%5d|%-5d|", 42, 42), "   42|42   |");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%c", 'A'), "A");
    EXPECT_EQ(format("%s", "c-text"), "c-text");
}

TEST(Format, object_conversion_takes_values_texts_and_nil) {
    EXPECT_EQ(format("%@", Value(2.5)), "2.5");
    EXPECT_EQ(format("%@", Value(0)), "0");
    EXPECT_EQ(format("%@", Value(true)), "1");
    // A Value that holds null is still an object and prints "<null>"; a pointer to no Value prints
    // "(null)".
    EXPECT_EQ(format("%@", Value()), "<null>");
    EXPECT_EQ(format("%@", nullptr), "(null)");
    EXPECT_EQ(format("%@", static_cast<const Value*>(nullptr)), "(null)");
    EXPECT_EQ(format("%@", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("%@", std::string("text")), "text");
    EXPECT_EQ(format("%@", std::string_view("view")), "view");
    EXPECT_EQ(format("%@", "literal"), "literal");
    EXPECT_EQ(format("%@", 8.1), "8.1");
    EXPECT_EQ(format("%@", 12), "12");
    EXPECT_EQ(format("%@", false), "0");
    EXPECT_EQ(format("%@", Named{}), "named");
    EXPECT_EQ(format("%@", std::optional<int>()), "(null)");
    EXPECT_EQ(format("%@", std::optional<int>(3)), "3");
    EXPECT_EQ(format("%@", base::Array{}), "(\n)");
    EXPECT_EQ(format("%@|%@", "a"), "a|(null)");  // a missing argument prints as nil
    Value dict = base::Dictionary{{"m", 1}};
    EXPECT_EQ(format("%@", dict["m"]), "1");
    // find() yields a null pointer for an absent key, hence "(null)" and not "<null>".
    EXPECT_EQ(format("%@", dict.find("absent")), "(null)");
}

TEST(Format, arguments_convert_to_what_the_conversion_asks) {
    // Converting to an integer drops the fraction toward zero, so 3.9 gives 3 and not 4.
    EXPECT_EQ(format("%d", 3.9), "3");
    EXPECT_EQ(format("%f", 2), "2.000000");
    // Text is read up to the first character that cannot continue the number, giving 12 here and
    // 7.1 for "7.1.2" below.
    EXPECT_EQ(format("%d", Value("12abc")), "12");
    EXPECT_EQ(format("%d", true), "1");
    // 4294967297 is 2^32 + 1, so its low 32 bits hold 1.
    EXPECT_EQ(format("%d", std::int64_t(4294967297LL)), "1");  // %d is a 32-bit int
    EXPECT_EQ(format("%ld", std::int64_t(4294967297LL)), "4294967297");
    EXPECT_EQ(format("%.2f", Value("7.1.2")), "7.10");
}

TEST(Format, positional_and_star_arguments) {
    // The indexes count from one and pick arguments regardless of their order in the call.
    EXPECT_EQ(format("%2$@ %1$@", "world", "hello"), "hello world");
    // A star takes its width, or its precision on the next line, from the argument just before the
    // value.
    EXPECT_EQ(format("%*d", 4, 7), "   7");
    EXPECT_EQ(format("%.*f", 2, 3.14159), "3.14");
}

TEST(Format, pointers) {
    int x = 0;
    std::string p = format("%p", &x);
    // rfind with start 0 can match only at the beginning, so this is a prefix test; the digits
    // vary from run to run.
    EXPECT_EQ(p.rfind("0x", 0), 0u);
    EXPECT_EQ(format("%p", nullptr), "0x0");
}

TEST(Format, text_mixed_with_utf8) {
    EXPECT_EQ(format("共%d条，%@", 3, "好"), "共3条，好");
    EXPECT_EQ(format("http://%@/api?id=%ld&v=%.1f", "host", 12L, 1.0), "http://host/api?id=12&v=1.0");
}

}  // namespace

namespace {

// Derives from base::Object, so it can be printed through either a raw or a shared pointer.
struct Model : base::Object {
    std::string description() const override { return "<Model>"; }
};

TEST(Format, object_pointers_print_their_description) {
    auto m = std::make_shared<Model>();
    const Model* raw = m.get();
    EXPECT_EQ(format("%@", raw), "<Model>");
    EXPECT_EQ(format("%@", m), "<Model>");
    EXPECT_EQ(format("%@", static_cast<Model*>(nullptr)), "(null)");
    EXPECT_EQ(format("%@", std::shared_ptr<Model>()), "(null)");
}

TEST(Value, vectors_become_arrays) {
    std::vector<std::string> names = {"a", "b"};
    base::Value v = names;
    EXPECT_EQ(v.count(), 2u);
    EXPECT_EQ(*v[0].asString(), "a");
    // Bytes keep their own Data kind and do not turn into an array of numbers as other vectors
    // become arrays of elements.
    base::Value data = base::toData("xy");
    EXPECT_TRUE(data.isData());
}

}  // namespace
