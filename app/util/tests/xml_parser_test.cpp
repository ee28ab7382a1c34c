/*
 * Checks XmlParser on small in-memory documents: reading texts and attributes by XPath, walking
 * child elements, following dotted paths, filling model objects from a key map and handling
 * namespaces. A recurring rule is that failed lookups return nothing instead of throwing, and that
 * a document that cannot be parsed leaves a parser whose queries find nothing. The last tests deal
 * with entities and size: internal entities are replaced, external ones are not loaded, and
 * documents that expand or nest too far are refused. The entity tests share a fixture that keeps a
 * marker file on disk while each test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/XmlParser.h"

namespace {

// The XML declaration must be the very first thing in a document, so the raw string opens directly
// with it. The reply mixes the cases that the lookups treat differently: an empty attribute, two
// empty elements, an escaped ampersand, and a city that is both an attribute and a child.
const char* const kGeocoderReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocoderSearchResponse>
  <status>OK</status>
  <result>
    <location><lat>32.04</lat><lng>118.78</lng></location>
    <formatted_address>江苏省南京市玄武区</formatted_address>
    <addressComponent city="南京市" district="玄武区" empty="">
      <city>南京市</city>
      <province>江苏省</province>
      <street/>
    </addressComponent>
    <![CDATA[ignored & kept]]>
  </result>
  <list><item id="1">a</item><item id="2"></item><item id="3">c &amp; d</item></list>
</GeocoderSearchResponse>
)";

// The default namespace covers rss, channel and item although they carry no prefix, which is why
// plain XPath names do not match them.
const char* const kForecastReply = R"(<?xml version="1.0"?>
<rss xmlns="http://example.com/ns/rss" xmlns:geo="http://www.w3.org/2003/01/geo/wgs84_pos#"
     xmlns:yweather="http://example.com/ns/weather">
  <channel>
    <yweather:condition text="晴" temp="25"/>
    <geo:lat>32.04</geo:lat>
    <item><yweather:forecast day="Mon" high="28"/><yweather:forecast day="Tue" high="30"/></item>
  </channel>
</rss>
)";

TEST(XmlParserTest, SingleTextsByXPath) {
    auto parser = XmlParser::newWithData(kGeocoderReply);
    ASSERT_TRUE(parser);
    EXPECT_EQ(parser->getSingleElementNSString("/GeocoderSearchResponse/status"), "OK");
    EXPECT_EQ(parser->getSingleElementNSString("//formatted_address"), "江苏省南京市玄武区");
    // Three items match; the first in document order supplies the text.
    EXPECT_EQ(parser->getSingleElementNSString("//item"), "a");
    // Entities are replaced in texts.
    EXPECT_EQ(parser->getSingleElementNSString("//item[@id='3']"), "c & d");
    // The C string variant returns an owning pointer that lives until the end of this statement,
    // long enough for the comparison of characters.
    EXPECT_STREQ(parser->getSingleElementCString("//lng").get(), "118.78");

    // Nothing for no match, for an empty element, and for selections without
    // an element (attributes, text nodes).
    EXPECT_FALSE(parser->getSingleElementNSString("//missing"));
    EXPECT_FALSE(parser->getSingleElementNSString("//item[@id='2']"));
    EXPECT_FALSE(parser->getSingleElementNSString("//addressComponent/@city"));
    EXPECT_FALSE(parser->getSingleElementNSString("//status/text()"));
    EXPECT_FALSE(parser->getSingleElementCString("//missing"));
    // A malformed expression is nothing too.
    EXPECT_FALSE(parser->getSingleElementNSString("//["));
    // count() evaluates to a number, not to a set of nodes, and only node sets are returned.
    EXPECT_FALSE(parser->getXPathObject("count(//item)"));
    // The static form takes the XPath context from its caller and accepts null.
    EXPECT_FALSE(XmlParser::getSingleElementNSString("/a", nullptr));
}

TEST(XmlParserTest, ArraysOfTexts) {
    XmlParser parser(kGeocoderReply);
    // The array starts with an entry to show that results are appended, not substituted. The empty
    // second item adds a null value, so later texts keep their positions relative to the matches.
    base::Array texts{base::Value("kept")};
    parser.getElementNSString("//item", texts);
    EXPECT_EQ(texts, (base::Array{"kept", "a", base::Value(), "c & d"}));

    base::Array elementsOnly;
    // The union also selects three id attributes, but this method takes elements only and leaves
    // just the status. parseArray below reads attributes as well.
    parser.getElementNSString("//item/@id | //status", elementsOnly);
    EXPECT_EQ(elementsOnly, (base::Array{"OK"}));

    EXPECT_EQ(parser.parseArray("//item/@id"), (base::Array{"1", "2", "3"}));
    EXPECT_EQ(parser.parseArray("//item"), (base::Array{"a", base::Value(), "c & d"}));
    EXPECT_TRUE(parser.parseArray("//missing").empty());
    // parseValue gives the first of the values that parseArray would list, and also accepts
    // attribute and text nodes, which getSingleElementNSString refuses.
    EXPECT_EQ(parser.parseValue("//item/@id"), "1");
    EXPECT_EQ(parser.parseValue("//status/text()"), "OK");
    EXPECT_FALSE(parser.parseValue("//missing"));
    // The static form parses the data and runs one query without the caller keeping a parser.
    EXPECT_EQ(XmlParser::arrayWithData(kGeocoderReply, "//province"), (base::Array{"江苏省"}));
}

TEST(XmlParserTest, AttributesAndChildren) {
    // The nodes used below belong to this parser's document, so the parser must outlive them.
    XmlParser parser(kGeocoderReply);
    auto* root = parser.getRootNode();
    ASSERT_TRUE(root);
    auto* result = XmlParser::getFirstChild(root, "result");
    // The result of the previous lookup needs no check of its own: getFirstChild accepts a null
    // parent and returns null, so a break in the chain shows up in the assertion below.
    auto* component = XmlParser::getFirstChild(result, "addressComponent");
    ASSERT_TRUE(component);

    EXPECT_EQ(XmlParser::getAttributeNSString(component, "city"), "南京市");
    // An attribute that is present but empty gives an empty text, and a missing one gives nothing.
    // Elements differ: an empty element counts as having no text.
    EXPECT_EQ(XmlParser::getAttributeNSString(component, "empty"), "");
    EXPECT_FALSE(XmlParser::getAttributeNSString(component, "town"));
    EXPECT_FALSE(XmlParser::getAttributeNSString(nullptr, "city"));
    EXPECT_STREQ(XmlParser::getAttributeCString(component, "district").get(), "玄武区");
    EXPECT_EQ(XmlParser::xmlNodeAttributesToDic(component),
              (base::Dictionary{{"city", "南京市"}, {"district", "玄武区"}, {"empty", ""}}));

    // Children with text only; the empty <street/> is left out.
    EXPECT_EQ(XmlParser::xmlNodeChildrenToDic(component), (base::Dictionary{{"city", "南京市"}, {"province", "江苏省"}}));
    EXPECT_EQ(XmlParser::getFirstChildNSString(result, "formatted_address"), "江苏省南京市玄武区");
    EXPECT_STREQ(XmlParser::getFirstChildCString(component, "province").get(), "江苏省");
    EXPECT_FALSE(XmlParser::getFirstChild(result, "lat"));  // a grandchild, not a child
    EXPECT_FALSE(XmlParser::getFirstChild(nullptr, "x"));
    EXPECT_FALSE(XmlParser::getElementNSString(nullptr));
}

TEST(XmlParserTest, ALaterChildOfTheSameNameReplacesAnEarlierOne) {
    XmlParser parser("<p><a>1</a><b>x</b><a>2</a></p>");
    // The dictionary holds one value per name, so the texts 1 and 2 of the two a elements end as
    // the single entry 2.
    EXPECT_EQ(XmlParser::xmlNodeChildrenToDic(parser.getRootNode()), (base::Dictionary{{"a", "2"}, {"b", "x"}}));
}

TEST(XmlParserTest, DottedElementPaths) {
    XmlParser parser(kGeocoderReply);
    auto* root = parser.getRootNode();

    // The path is taken by reference and shortened during the walk, so it has to be a variable and
    // is assigned again before each call.
    std::string path = "result.location.lat";
    EXPECT_EQ(parser.valueForXMLKeyPath(path, root), "32.04");
    EXPECT_EQ(path, "lat");  // the caller's text is consumed up to the last name
    path = "status";
    EXPECT_EQ(parser.valueForXMLKeyPath(path, root), "OK");
    path = "result.nowhere.lat";
    EXPECT_FALSE(parser.valueForXMLKeyPath(path, root));
    path = "result.location";
    EXPECT_FALSE(parser.valueForXMLKeyPath(path, root));  // an element without text of its own

    // A dot at index 0 belongs to the first name.
    const struct {
        const char* text;
        std::size_t index;
    } cases[] = {{"", 0}, {"a", 0}, {".", 0}, {"a.b", 1}, {".a.b", 2}, {"ab.", 2}, {"abc", 0}, {"名.字", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(parser.dotIndex(c.text), c.index) << c.text;
    }
}

// A model filled by key path, as the key map sets it.
struct Place {
    base::Dictionary values;
    // Each path is stored whole as a flat key, so "location.longitude" stays one entry and the
    // test can see exactly what was set.
    void setValueForKeyPath(const base::Value& value, std::string_view keyPath) {
        values.set(std::string(keyPath), value);
    }
};

TEST(XmlParserTest, ObjectsFromAKeyMap) {
    const char* reply = R"(<pois>
        <poi><name>新街口</name><point><x>118.78</x><y>32.04</y></point></poi>
        <poi><name>夫子庙</name><point><x>118.79</x></point></poi>
    </pois>)";
    // Keys are the model's paths and values are the element paths below each poi, so point.x
    // supplies location.longitude.
    const base::Dictionary keyMap{{"title", "name"}, {"location.longitude", "point.x"}, {"location.latitude", "point.y"}};
    std::vector<std::shared_ptr<Place>> places;
    XmlParser::objectsWithData<Place>(reply, "/pois/poi", keyMap, places);
    // Fatal, because the checks below index into the vector.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0]->values, (base::Dictionary{{"title", "新街口"},
                                                   {"location.longitude", "118.78"},
                                                   {"location.latitude", "32.04"}}));
    // The second poi has no y, yet its latitude key is still set, with a null value. A model
    // therefore gets a call for each entry of the map, including those without data.
    EXPECT_EQ(places[1]->values.keys(), (std::vector<std::string>{"title", "location.longitude", "location.latitude"}));
    EXPECT_TRUE(places[1]->values["location.latitude"].isNull());

    // The array keeps what it held; no match adds nothing.
    XmlParser::objectsWithData<Place>(reply, "/pois/none", keyMap, places);
    // Data that does not parse is treated like a query without matches, and the array stays as it
    // was.
    XmlParser::objectsWithData<Place>("not xml", "/pois/poi", keyMap, places);
    EXPECT_EQ(places.size(), 2u);
}

TEST(XmlParserTest, NamespacesAreUsedThroughRegisteredPrefixes) {
    XmlParser parser(kForecastReply);
    // Unregistered prefixes select nothing.
    EXPECT_FALSE(parser.getSingleElementNSString("//geo:lat"));
    EXPECT_FALSE(parser.getSingleElementNSString("/rss/channel"));

    // XPath compares namespace addresses, not the prefixes written in the document. The name "r"
    // is the caller's own choice, and it makes the elements of the unprefixed default namespace
    // reachable.
    parser.registerNamespace("http://example.com/ns/rss", "r");
    parser.registerNamespace("http://www.w3.org/2003/01/geo/wgs84_pos#", "geo");
    parser.registerNamespace("http://example.com/ns/weather", "yweather");
    EXPECT_EQ(parser.getSingleElementNSString("/r:rss/r:channel/geo:lat"), "32.04");
    EXPECT_EQ(parser.parseValue("//yweather:condition/@text"), "晴");
    EXPECT_EQ(parser.parseArray("//r:item/yweather:forecast/@high"), (base::Array{"28", "30"}));

    // The prefixes along the root's namespace chain; the default namespace
    // has none.
    EXPECT_EQ(parser.rootNamespacePrefixes(), (std::vector<std::string>{"geo", "yweather"}));
    EXPECT_EQ(XmlParser::namespacePrefixes(parser.getRootNode()), (std::vector<std::string>{"geo", "yweather"}));
    XmlParser plain(kGeocoderReply);
    // A root without namespaces gives an empty list, whereas a null node or document gives nothing
    // at all.
    EXPECT_EQ(XmlParser::namespacePrefixes(plain.getRootNode()), std::vector<std::string>{});
    EXPECT_FALSE(XmlParser::namespacePrefixes(nullptr));
    EXPECT_FALSE(XmlParser::rootNamespacePrefixes(nullptr));
}

TEST(XmlParserTest, MalformedDocumentsGiveNothingAndNeverCrash) {
    EXPECT_FALSE(XmlParser::newWithData(""));
    EXPECT_FALSE(XmlParser::newWithData("not xml at all"));
    // The length is passed explicitly because a string built from the literal alone would end at
    // the first zero byte and repeat the empty case.
    EXPECT_FALSE(XmlParser::newWithData(std::string("\0\0\0\0", 4)));
    EXPECT_FALSE(XmlParser::newWithData("{\"errorCode\":0}"));

    // Errors that libxml2 recovers from still give a document.
    auto recovered = XmlParser::newWithData("<a><b>x</a>");
    // The unclosed b is closed by the recovery, so its text can still be read.
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->getSingleElementNSString("//b"), "x");

    // A constructor cannot return null as newWithData does, so a failed parse leaves an object
    // without document or context. The calls below must all cope with that state.
    XmlParser empty("garbage");
    EXPECT_FALSE(empty.doc());
    EXPECT_FALSE(empty.xpathCtx());
    EXPECT_FALSE(empty.getRootNode());
    EXPECT_FALSE(empty.getSingleElementNSString("/a"));
    EXPECT_FALSE(empty.parseValue("/a"));
    EXPECT_TRUE(empty.parseArray("/a").empty());
    // Registering has no context to work on here and must do nothing, and the query after it still
    // finds nothing.
    empty.registerNamespace("urn:x", "x");
    EXPECT_FALSE(empty.parseValue("/x:a"));
    EXPECT_FALSE(empty.rootNamespacePrefixes());
    EXPECT_TRUE(XmlParser::arrayWithData("", "/a").empty());
}

TEST(XmlParserTest, TagIsTheCallersValue) {
    XmlParser parser("<a/>");
    // The tag starts at 0 and accepts negative values.
    EXPECT_EQ(parser.tag(), 0);
    parser.setTag(-42);
    EXPECT_EQ(parser.tag(), -42);
}

// Puts a file with a recognisable text on disk, so that loading an external entity would show up
// as that text in the parsed result.
class XmlEntityTest : public ::testing::Test {
protected:
    // The file name includes the test's name, so the tests of this fixture do not share a file.
    // The stream is a temporary: it is closed at the end of its statement, before a parser could
    // try to read the file.
    void SetUp() override {
        secret_ = std::filesystem::temp_directory_path() /
                  ("qv-util-secret-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        std::ofstream(secret_) << "SECRET-CONTENT";
    }
    // Passing an error code keeps a failed removal from throwing during cleanup.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(secret_, ignored);
    }
    // A POSIX absolute path begins with a slash, which supplies the third one of the file address.
    std::string secretAddress() const { return "file://" + secret_.string(); }

    std::filesystem::path secret_;
};

TEST_F(XmlEntityTest, InternalEntitiesAreReplaced) {
    // This shows that entity replacement is switched on, so the missing text in the external case
    // cannot be explained by entities being ignored altogether.
    XmlParser parser(R"(<!DOCTYPE r [<!ENTITY who "world">]><r>hello &who;</r>)");
    EXPECT_EQ(parser.getSingleElementNSString("/r"), "hello world");
}

TEST_F(XmlEntityTest, AnExternalEntityIsNotLoaded) {
    const std::string general = "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secretAddress() + "\">]><r>before &x; after</r>";
    XmlParser parser(general);
    // A document has to exist, otherwise the absence of the marker text would prove nothing.
    ASSERT_TRUE(parser.doc());
    // What stands in place of the entity is left open, even no text at all; only the file's
    // content must not appear.
    const auto text = parser.getSingleElementNSString("/r").value_or("");
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_EQ(parser.parseValue("/r").value_or("").find("SECRET"), std::string::npos);

    // A parameter entity is expanded inside the DTD itself, a different route from the general
    // entity in the body. The body must still be read normally.
    const std::string parameter = "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secretAddress() + "\"> %p;]><r>x</r>";
    XmlParser withParameter(parameter);
    EXPECT_EQ(withParameter.getSingleElementNSString("/r"), "x");

    // An external DTD by address is not fetched either.
    const std::string dtd = "<!DOCTYPE r SYSTEM \"" + secretAddress() + "\"><r>y</r>";
    XmlParser withDtd(dtd);
    EXPECT_EQ(withDtd.getSingleElementNSString("/r"), "y");
}

// Before these limits the 80 KB file gave a document whose one element read
// as 500 MB of text, built piece by piece for minutes; the nested entities
// and the deep elements gave documents that libxml2 had silently cut short.
TEST(XmlParserTest, DocumentsThatExpandOrNestPastTheLimitsGiveNoDocument) {
    auto repeated = [](std::string_view text, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) out += text;
        return out;
    };
    // Each level refers ten times to the one below, so l9 stands for a billion copies of "ha", two
    // billion bytes, from under a kilobyte of source.
    std::string laughs = R"(<!DOCTYPE r [<!ENTITY l0 "ha">)";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + repeated("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    }
    laughs += "]><r>&l9;</r>";
    struct Case {
        const char* name;
        std::string xml;
        std::optional<std::size_t> innermostTextLength;  // nothing: no document
    };
    // The refused cases cover repetition, entities within entities, and depth. The accepted ones
    // keep the limits from being too strict: 100 bytes times 10,000 references is exactly
    // 1,000,000 bytes of text, and 255 levels still parse with the single "y" inside.
    const Case cases[] = {
        {"an entity of 50 KB referenced 10,000 times",
         "<!DOCTYPE r [<!ENTITY e \"" + std::string(50000, 'x') + "\">]><r>" + repeated("&e;", 10000) + "</r>",
         std::nullopt},
        {"entities of entities, ten times over nine levels", laughs, std::nullopt},
        {"elements nested 200,000 deep", repeated("<a>", 200000) + "y" + repeated("</a>", 200000), std::nullopt},
        {"an entity of 100 bytes referenced 10,000 times, at the limit",
         "<!DOCTYPE r [<!ENTITY e \"" + std::string(100, 'x') + "\">]><r>" + repeated("&e;", 10000) + "</r>",
         1000000},
        {"elements nested 255 deep", repeated("<a>", 255) + "y" + repeated("</a>", 255), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parser = XmlParser::newWithData(c.xml);
        EXPECT_EQ(parser != nullptr, c.innermostTextLength.has_value());
        // The check above does not stop the loop, so this guards the dereferences below and also
        // ends the cases that expect no document.
        if (!parser || !c.innermostTextLength) continue;
        // The expression selects elements without child elements, so it reaches the innermost one
        // at either depth. A length that matches exactly shows that the text was not cut short.
        EXPECT_EQ(parser->getSingleElementNSString("//*[not(*)]").value_or("").size(), *c.innermostTextLength);
    }
}

}  // namespace
