/*
 * Tests reading and writing property lists in XML and binary form. Values must come back with the
 * same kinds, contents and key order, and input that cannot be read or written must give an empty
 * result with a matching error code. Round trips are compared by a recursive check of kinds and
 * order. Lists nested too deeply to be written are assembled by hand as text or bytes, because the
 * writer refuses to produce them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

using fnd::Atomically;
using fnd::PropertyListFormat;
using fnd::PropertyListSerialization;

// Edge cases are built in: keys out of alphabetical order, a negative number, booleans beside
// integers, an integer too wide for 32 bits, text outside ASCII, and empty containers.
base::Value sample() {
    base::Dictionary nested;
    nested.set("z", "last letter first");
    nested.set("a", base::Array{1, -2, 2.5, true, false});
    base::Dictionary root;
    root.set("title", "城市服务");
    root.set("expires", base::Date(757382400));
    root.set("blob", base::Data{0, 1, 2, 255});
    root.set("count", std::int64_t{1} << 40);
    root.set("nested", std::move(nested));
    root.set("empty", base::Dictionary{});
    root.set("list", base::Array{base::Dictionary{{"k", "v"}}, base::Array{}});
    return base::Value(std::move(root));
}

// Walks two values in step: dictionaries by key order, arrays by size, then child by child, with
// leaves compared by ==. The kinds are asserted first because the casts of b rely on them; on a
// mismatch they would give a null pointer that is then dereferenced.
void expectSameKindsAndOrder(const base::Value& a, const base::Value& b) {
    ASSERT_EQ(a.kind(), b.kind()) << a.description() << " vs " << b.description();
    if (const auto* dictionary = a.asDictionary()) {
        EXPECT_EQ(dictionary->keys(), b.asDictionary()->keys());
        for (const auto& entry : *dictionary) expectSameKindsAndOrder(entry.value, b[entry.key]);
    } else if (const auto* array = a.asArray()) {
        // The sizes must agree before b is indexed. A failed ASSERT leaves this call alone, so the
        // callers go on to compare the siblings.
        ASSERT_EQ(array->size(), b.asArray()->size());
        for (std::size_t i = 0; i < array->size(); ++i) expectSameKindsAndOrder((*array)[i], b[i]);
    } else {
        EXPECT_EQ(a, b);
    }
}

TEST(PropertyListTest, RoundTripKeepsKindsDatesDataNestingAndKeyOrder) {
    for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
        auto data = PropertyListSerialization::dataWithPropertyList(sample(), format);
        ASSERT_TRUE(data);
        // Starts as the opposite format, so the check below passes only if the reader stored the
        // format it detected.
        PropertyListFormat read = format == PropertyListFormat::XML ? PropertyListFormat::Binary : PropertyListFormat::XML;
        auto back = PropertyListSerialization::propertyListWithData(*data, &read);
        ASSERT_TRUE(back);
        EXPECT_EQ(read, format);
        expectSameKindsAndOrder(sample(), *back);
    }
}

TEST(PropertyListTest, BinaryFormKeepsFractionsOfASecondAndXmlWholeSeconds) {
    // A quarter is exact in binary floating point, so equality is a fair test. XML writes dates as
    // text down to the second, so 757382400.25 comes back as 757382400.
    base::Value date(base::Date(757382400.25));
    auto binary = PropertyListSerialization::dataWithPropertyList(date, PropertyListFormat::Binary);
    EXPECT_EQ(PropertyListSerialization::propertyListWithData(*binary)->asDate(), base::Date(757382400.25));
    auto xml = PropertyListSerialization::dataWithPropertyList(date, PropertyListFormat::XML);
    EXPECT_EQ(PropertyListSerialization::propertyListWithData(*xml)->asDate(), base::Date(757382400));
}

TEST(PropertyListTest, ReadingAHandWrittenXmlFileKeepsItsKeyOrder) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>新闻</key><integer>3</integer><key>交通</key><integer>1</integer><key>app</key><real>2.5</real>
<key>when</key><date>2024-01-15T06:05:09Z</date><key>raw</key><data>AAEC</data><key>on</key><true/>
</dict></plist>)";
    auto value = PropertyListSerialization::propertyListWithData(base::toData(xml));
    ASSERT_TRUE(value);
    // The expected order is that of the text; sorting would put "app" first.
    EXPECT_EQ(value->asDictionary()->keys(), (std::vector<std::string>{"新闻", "交通", "app", "when", "raw", "on"}));
    EXPECT_EQ(value->findInt("新闻"), 3);
    // Midnight UTC on 15 January 2024 is 1705276800, and 06:05:09 adds 21909 seconds, which makes
    // 1705298709.
    EXPECT_EQ(value->findDate("when")->timeIntervalSince1970(), 1705298709);
    // The four base64 characters "AAEC" carry 24 bits, which split into the bytes 0, 1 and 2.
    EXPECT_EQ(*value->findData("raw"), (base::Data{0, 1, 2}));
    EXPECT_EQ(value->findBool("on"), true);
}

TEST(PropertyListTest, ValuesWithoutAPropertyListFormAreNotWritten) {
    fnd::testing::TempAppRoot root;
    std::string path = root.path() + "/p.plist";
    ASSERT_TRUE(fnd::writePropertyListToFile(sample(), path, Atomically::Yes));
    base::Value withNull = sample();
    // A property list has no form for null, so this one entry makes the whole list unwritable.
    withNull.set("nothing", base::Value());
    fnd::Error error;
    EXPECT_FALSE(fnd::writePropertyListToFile(withNull, path, Atomically::Yes, PropertyListFormat::XML, &error));
    EXPECT_EQ(error.code, fnd::Error::kPropertyListWriteInvalidError);
    // Without an atomic write the refusal has to come before the file is opened for writing, or
    // the earlier contents checked below would be lost.
    EXPECT_FALSE(fnd::writePropertyListToFile(base::Value(base::Date::distantFuture()), path, Atomically::No));
    // The earlier file is untouched.
    expectSameKindsAndOrder(sample(), base::Value(*fnd::dictionaryWithContentsOfFile(path)));
    EXPECT_FALSE(fnd::arrayWithContentsOfFile(path));  // a dictionary is not an array
}

TEST(PropertyListTest, DamagedOrForeignBytesReadAsNothing) {
    auto good = *PropertyListSerialization::dataWithPropertyList(sample(), PropertyListFormat::Binary);
    // Index 1 is plain text, index 2 has a key without a value, and index 3 is a binary list cut
    // in half, which loses the trailer that a reader needs to find the objects.
    std::vector<base::Data> inputs = {
        {},
        base::toData("not a plist at all"),
        base::toData("<?xml version=\"1.0\"?><plist><dict><key>a</key></plist>"),
        base::Data(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
    };
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        base::Data bytes(good);
        // Up to four bytes change: a position can be drawn twice, or be given the value it already
        // had.
        for (int flips = 0; flips < 4; ++flips) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        inputs.push_back(bytes);
        base::Data noise(static_cast<std::size_t>(random() % 300));
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        inputs.push_back(noise);
    }
    // The eight header bytes alone, with no objects and no trailer.
    inputs.push_back(base::toData("bplist00"));
    for (const auto& input : inputs) {
        fnd::Error error;
        auto value = PropertyListSerialization::propertyListWithData(input, nullptr, &error);
        // An altered copy may still parse, so success is allowed here. A refusal has to carry the
        // corrupt-read code.
        if (!value) {
            EXPECT_EQ(error.code, fnd::Error::kPropertyListReadCorruptError);
        }
    }
    EXPECT_FALSE(PropertyListSerialization::propertyListWithData(inputs[1]));
    EXPECT_FALSE(PropertyListSerialization::propertyListWithData(inputs[3]));
}

// XML property-list text: `depth` arrays (or dictionaries under key "a"),
// each holding the next, the innermost holding an integer. `between` goes
// after every opening tag.
std::string nestedXml(std::size_t depth, bool dictionaries, std::string_view between = "") {
    // The integer is not counted as a level: depth 2 gives two opening tags, the integer and two
    // closing tags.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (std::size_t i = 0; i < depth; ++i) {
        text += dictionaries ? "<dict><key>a</key>" : "<array>";
        text += between;
    }
    text += "<integer>1</integer>";
    for (std::size_t i = 0; i < depth; ++i) text += dictionaries ? "</dict>" : "</array>";
    return text + "</plist>";
}

// Writes the low `width` bytes of the value, highest first: 258 with width 4 becomes 00 00 01 02.
// A value too large for the width loses its upper bytes, and the width must not exceed 8, the size
// of the value.
void appendBigEndian(std::string& bytes, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A binary property list of `count` arrays where array i refers `refs` times
// to array i + 1 and the last one is empty; `loop` makes the last one refer
// to the first instead.
std::string chainedBinary(std::size_t count, int refs, bool loop = false) {
    // For count 2 and refs 1, the header fills bytes 0 to 7, array 0 starts at 8 with marker A1
    // and a four-byte reference to object 1, array 1 is the single byte A0 at 13, and the offset
    // table starts at 14.
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        offsets.push_back(bytes.size());
        const bool last = i + 1 == count;
        if (last && !loop) {
            bytes.push_back(static_cast<char>(0xA0));
            continue;
        }
        // The low four bits of the marker hold the element count, and 15 there means that a longer
        // count follows, so refs must stay below 15.
        bytes.push_back(static_cast<char>(0xA0 | refs));
        for (int r = 0; r < refs; ++r) appendBigEndian(bytes, last ? 0 : i + 1, 4);
    }
    const std::uint64_t table = bytes.size();
    for (std::uint64_t offset : offsets) appendBigEndian(bytes, offset, 4);
    // The trailer takes 32 bytes: six zeros, two size bytes and three eight-byte numbers. Readers
    // locate it from the end of the data, so nothing may be appended after it.
    bytes.append(6, '\0');
    bytes.push_back(4);  // offset size
    bytes.push_back(4);  // reference size
    appendBigEndian(bytes, count, 8);
    appendBigEndian(bytes, 0, 8);  // the top object
    appendBigEndian(bytes, table, 8);
    return bytes;
}

// libplist recurses once per level when it reads and frees, and reads a
// shared object once per reference: before these checks the deep lists
// overflowed its stack and the doubly linked one ran for hours.
TEST(PropertyListTest, ListsNestedPastTheLimitOrExpandingWithoutBoundAreRefusedBeforeTheLibraryReadsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // nullptr: read
    };
    const char* kTooDeep = "it nests deeper than 512 levels";
    // Cases at 512 and 513 pin the limit from both sides. With closing tags hidden in comments or
    // attributes, a scan that counted them would see each level close at once and miss the depth.
    // Where arrays are shared twice, array i is reached 2^i times, so 8 levels expand to 255
    // arrays, but 60 levels expand to 2^60 - 1 from less than a kilobyte.
    const Case cases[] = {
        {"XML arrays at the limit", nestedXml(512, false), nullptr},
        {"XML dictionaries at the limit", nestedXml(512, true), nullptr},
        {"XML arrays one past the limit", nestedXml(513, false), kTooDeep},
        {"XML arrays 200000 deep", nestedXml(200000, false), kTooDeep},
        {"XML dictionaries 200000 deep", nestedXml(200000, true), kTooDeep},
        {"XML closing tags inside comments close nothing", nestedXml(200000, false, "<!-- </array> -->"), kTooDeep},
        {"XML closing tags inside quoted attributes close nothing",
         nestedXml(200000, false, "<string a=\"</array>\">x</string>"), kTooDeep},
        {"binary arrays at the limit", chainedBinary(512, 1), nullptr},
        {"binary arrays one past the limit", chainedBinary(513, 1), kTooDeep},
        {"binary arrays 200000 deep", chainedBinary(200000, 1), kTooDeep},
        {"binary array holding itself", chainedBinary(3, 1, true), "it is damaged"},
        {"binary arrays shared twice over 60 levels", chainedBinary(60, 2), "its shared objects expand to too many values"},
        {"binary arrays shared twice over 8 levels", chainedBinary(8, 2), nullptr},
    };
    for (const Case& c : cases) {
        // Adds the case name to failure messages, which would otherwise not tell the cases apart.
        SCOPED_TRACE(c.name);
        fnd::Error error;
        const auto value = PropertyListSerialization::propertyListWithData(c.bytes, nullptr, &error);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(value);
            continue;
        }
        EXPECT_FALSE(value);
        EXPECT_EQ(error.code, fnd::Error::kPropertyListReadCorruptError);
        // Checks the reason as well as the refusal, so a loop reported as too deep, for example,
        // would fail.
        EXPECT_NE(error.localizedDescription().find(c.refusal), std::string::npos) << error.localizedDescription();
    }
}

TEST(PropertyListTest, ValuesNestedPastTheLimitAreNotWritten) {
    // Built from the inside out: after the loop the integer sits inside 513 arrays, one more than
    // the limit.
    base::Value deep = 1;
    for (int i = 0; i < 513; ++i) {
        base::Array array;
        array.push_back(std::move(deep));
        deep = base::Value(std::move(array));
    }
    fnd::Error error;
    EXPECT_FALSE(PropertyListSerialization::dataWithPropertyList(deep, PropertyListFormat::Binary, &error));
    EXPECT_EQ(error.code, fnd::Error::kPropertyListWriteInvalidError);
    // Taking out the single element peels off one array and leaves 512. The outer value has been
    // moved from, so it is not used again.
    const base::Value atTheLimit = std::move((*deep.asArray())[0]);
    for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
        const auto bytes = PropertyListSerialization::dataWithPropertyList(atTheLimit, format);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(PropertyListSerialization::propertyListWithData(*bytes), atTheLimit);
    }
}

}  // namespace
