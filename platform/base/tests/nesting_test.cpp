#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/base/Json.h"
#include "platform/base/Value.h"

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

enum class Container { Array, Dictionary };

// `depth` containers, each holding the next, the innermost holding 1. Built
// by moving, so building costs no copies.
Value nested(std::size_t depth, Container container, Value leaf = 1) {
    Value value = std::move(leaf);
    for (std::size_t i = 0; i < depth; ++i) {
        if (container == Container::Array) {
            Array array;
            array.push_back(std::move(value));
            value = Value(std::move(array));
        } else {
            Dictionary dictionary;
            dictionary.set("a", std::move(value));
            value = Value(std::move(dictionary));
        }
    }
    return value;
}

// Code may build values deeper than any reader accepts; before the limit,
// copying, comparing, describing, writing and freeing such a value each
// recursed once per level and overflowed the stack. In the sanitizer build
// that recursion overflows an 8 MB stack after a few thousand levels, so
// 50000 is over ten times too deep for it; deeper only costs test time.
TEST(Nesting, AValueBuiltFarDeeperThanTheLimitIsCopiedComparedWrittenAndFreedWithoutOverflow) {
    constexpr std::size_t kDeep = 50000;
    for (Container container : {Container::Array, Container::Dictionary}) {
        SCOPED_TRACE(container == Container::Array ? "arrays" : "dictionaries");
        Value deep = nested(kDeep, container);
        Value copy = deep;
        EXPECT_TRUE(copy == deep);
        EXPECT_FALSE(nested(kDeep, container, 2) == deep);  // differs only at the bottom
        copy = nested(3, container);
        EXPECT_FALSE(copy == deep);

        base::json::Error error;
        EXPECT_FALSE(base::json::write(deep, {}, &error));
        EXPECT_EQ(error.reason, "nesting deeper than 512 levels");
        EXPECT_FALSE(base::json::isWritable(deep));

        // Cut short below the limit: about a megabyte, not gigabytes.
        const std::string text = deep.description();
        EXPECT_LT(text.size(), 4u << 20);
        EXPECT_NE(text.find("..."), std::string::npos);
    }  // each deep value is freed here
}

TEST(Nesting, ValuesAtTheLimitStillWriteDescribeAndRoundTrip) {
    for (Container container : {Container::Array, Container::Dictionary}) {
        const Value deepest = nested(base::kMaxNestingDepth, container);
        const auto text = base::json::write(deepest);
        ASSERT_TRUE(text);
        const auto back = base::json::parse(*text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, deepest);
        EXPECT_EQ(deepest.description().find("..."), std::string::npos);
        EXPECT_FALSE(base::json::write(nested(base::kMaxNestingDepth + 1, container)));
    }
}

// The readers refuse text nested one level past the limit at the bracket
// that goes too deep, before building anything below it.
TEST(Nesting, JsonNestedPastTheLimitIsRefusedWhereItGoesTooDeep) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        std::size_t errorPosition;
    };
    auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    auto objects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        return text + std::string(depth, '}');
    };
    const Case cases[] = {
        {"arrays at the limit", arrays(512), true, 0},
        {"arrays one past", arrays(513), false, 512},
        {"arrays 200000 deep", arrays(200000), false, 512},
        {"objects 200000 deep", objects(200000), false, 512 * 5},
        {"brackets in strings do not count", "[\"[[[{{{\"," + arrays(511) + "]", true, 0},
        {"unclosed 200000 deep", std::string(200000, '['), false, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::json::Error error;
        const auto value = base::json::parse(c.text, &error);
        EXPECT_EQ(value.has_value(), c.accepted);
        if (c.accepted) continue;
        EXPECT_EQ(error.reason, "nesting deeper than 512 levels");
        EXPECT_EQ(error.position, c.errorPosition);
    }
}

}  // namespace
