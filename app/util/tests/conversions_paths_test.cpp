/*
 * Checks percent-escaping, query and address parsing, request building and text conversions, then
 * the file paths and the personal values file behind Util. One table drives every escaping variant
 * with the same inputs, so their differences show side by side, and each result is decoded back to
 * its input. The personal values tests work on real files under a temporary application root: they
 * write through Util, then read the property list directly to see what reached the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/account/record/InforResource.h"
#include "app/util/TextURLConversions.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

// One input with the result expected of each variant. The encodeURL text serves two functions,
// Util::encodeURL and ToNSURLRequest::encodedURL, which must agree.
struct EscapeCase {
    std::string input;
    std::string encodeString;         // Utility encodeString
    std::string urlEncoded001;        // URLEncodedString001
    std::string encodeURL;            // Util encodeURL
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EscapeCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.input; }

class EscapingTest : public ::testing::TestWithParam<EscapeCase> {};

}  // namespace

TEST_P(EscapingTest, EachVariantEscapesItsOwnReservedSet) {
    const auto& c = GetParam();
    EXPECT_EQ(Utility::encodeString(c.input), c.encodeString);
    EXPECT_EQ(VekEncodingAdditon::URLEncodedString001(c.input), c.urlEncoded001);
    EXPECT_EQ(Util::encodeURL(base::Value(c.input)), base::Value(c.encodeURL));
    EXPECT_EQ(ToNSURLRequest::encodedURL(c.input), c.encodeURL);
    // Every variant decodes back to the input.
    EXPECT_EQ(Utility::decodeString(c.encodeString), c.input);
    EXPECT_EQ(VekEncodingAdditon::URLDecodedString001(c.urlEncoded001), c.input);
    // decodeString also undoes the widest escaping, since decoding does not depend on which
    // characters the encoder chose to escape.
    EXPECT_EQ(Utility::decodeString(c.encodeURL), c.input);
}

// The rows "!*'()" and "#[]%~" tell the variants apart. encodeString leaves !*'(), # and ~ alone,
// URLEncodedString001 leaves only ~ of these, and encodeURL escapes them all. Every variant turns
// % into %25; otherwise a literal percent sign could not be decoded back.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapingTest,
    ::testing::Values(
        EscapeCase{"aZ09-._", "aZ09-._", "aZ09-._", "aZ09-._"},
        EscapeCase{"a b", "a%20b", "a%20b", "a%20b"},
        EscapeCase{";/?:&=$+<>,@", "%3B%2F%3F%3A%26%3D%24%2B%3C%3E%2C%40", "%3B%2F%3F%3A%26%3D%24%2B%3C%3E%2C%40",
                   "%3B%2F%3F%3A%26%3D%24%2B%3C%3E%2C%40"},
        EscapeCase{"!*'()", "!*'()", "%21%2A%27%28%29", "%21%2A%27%28%29"},
        EscapeCase{"#[]%~", "#%5B%5D%25~", "%23%5B%5D%25~", "%23%5B%5D%25%7E"},
        EscapeCase{"{}\\^|\"`", "%7B%7D%5C%5E%7C%22%60", "%7B%7D%5C%5E%7C%22%60", "%7B%7D%5C%5E%7C%22%60"},
        EscapeCase{"中文", "%E4%B8%AD%E6%96%87", "%E4%B8%AD%E6%96%87", "%E4%B8%AD%E6%96%87"}));

TEST(ConversionsTest, EncodingFailuresAndValuesThatAreNotText) {
    // A value that is not text comes back unchanged.
    EXPECT_EQ(Util::encodeURL(base::Value(42)), base::Value(42));
    // Text the encoding cannot hold ends differently in each function: Util gives empty text,
    // ToNSURLRequest returns its input unescaped, and URLEncodedString001 gives no value for
    // invalid UTF-8.
    EXPECT_EQ(Util::encodeURL(base::Value("中"), fnd::StringEncoding::ASCII), base::Value(""));
    EXPECT_EQ(ToNSURLRequest::encodedURLByEncoding("中", fnd::StringEncoding::ASCII), "中");
    EXPECT_EQ(VekEncodingAdditon::URLEncodedString001("\xff"), std::nullopt);
    // These are two of the three bytes of a Chinese character. In the next two rows a % lacks its
    // two hexadecimal digits, and the whole text is refused rather than passed through in part.
    EXPECT_EQ(Utility::decodeString("%E4%B8"), std::nullopt);  // not UTF-8
    EXPECT_EQ(Utility::decodeString("100%"), std::nullopt);
    EXPECT_EQ(Utility::decodeString("a%2"), std::nullopt);
}

TEST(ConversionsTest, InOtherEncodingsEveryByteOfANonAsciiCharacterIsEscapedAndAsciiStaysAsIs) {
    struct Case {
        std::string text;
        fnd::StringEncoding encoding;
        std::string encoded;
    };
    // The ASCII test is made on characters, not on bytes: 中 is U+4E2D, and its byte 2D alone would
    // look like a hyphen and stay unescaped. In the other direction, "a" is 00 61 in big-endian
    // UTF-16 yet is written as a plain "a", without %00.
    for (const auto& c : std::vector<Case>{
             // GBK 丄 is 81 41 and GB18030 ÿ is 81 30 8B 37: their ASCII-range
             // bytes are escaped with the rest of the character.
             {"a丄b", fnd::StringEncoding::GBK, "a%81%41b"},
             {"ÿ-1", fnd::StringEncoding::GB18030, "%81%30%8B%37-1"},
             // Two-byte units add nothing to the ASCII characters.
             {"a b中", fnd::StringEncoding::UTF16BigEndian, "a%20b%4E%2D"},
             {"a b中", fnd::StringEncoding::UTF16LittleEndian, "a%20b%2D%4E"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Util::encodeURL(base::Value(c.text), c.encoding), base::Value(c.encoded));
        EXPECT_EQ(ToNSURLRequest::encodedURLByEncoding(c.text, c.encoding), c.encoded);
    }
}

TEST(ConversionsTest, QueryTextsSplitIntoPairsOfExactlyOneEqualsSign) {
    // "b=x=y" has two equals signs and "c" has none, so both are dropped. The second "a" replaces
    // the first, "e=" keeps its empty value, and values are percent-decoded.
    auto pairs = VekURLAdditions::parseURLQueryString("a=1&b=x=y&c&d=%E4%B8%AD&a=2&e=");
    EXPECT_EQ(pairs.keys(), (std::vector<std::string>{"a", "d", "e"}));
    EXPECT_EQ(pairs.get("a"), base::Value("2"));
    EXPECT_EQ(pairs.get("d"), base::Value("中"));
    EXPECT_EQ(pairs.get("e"), base::Value(""));
}

TEST(ConversionsTest, TypedAddressesAreCompletedOnlyForTheWebSchemes) {
    struct Case {
        std::string typed;
        std::optional<std::string> address;
    };
    for (const auto& c : std::vector<Case>{{"  www.example.test/a  ", "http://www.example.test/a"},
                                           {"HTTPS://example.test", "HTTPS://example.test"},
                                           {"http://example.test", "http://example.test"},
                                           {"ftp://example.test/file", std::nullopt},
                                           {"   ", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        auto url = VekURLAdditions::smartURLForString(c.typed);
        // The URL is turned into optional text so that rows expecting no address compare with
        // nullopt.
        EXPECT_EQ(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt, c.address);
    }
}

TEST(ConversionsTest, RequestsAreGetsWithTheDefaultPolicyAndSixtySeconds) {
    auto request = ToNSURLRequest::toURLRequest("http://example.test/x?y=1");
    // ASSERT stops the test here, because the next line dereferences the URL.
    ASSERT_TRUE(request.url());
    EXPECT_EQ(request.url()->absoluteString(), "http://example.test/x?y=1");
    EXPECT_EQ(request.timeoutInterval(), 60.0);
    EXPECT_EQ(request.cachePolicy(), net::URLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(request.httpMethod(), "GET");
    EXPECT_FALSE(request.httpBody());
    // toURL does not escape for its caller: a raw space in the text means no URL.
    EXPECT_FALSE(ToNSURLRequest::toURL("http://a b"));
}

TEST(ConversionsTest, TextConversions) {
    EXPECT_EQ(UTF8_Addion::stringWithUTF8CString(nullptr), std::nullopt);
    EXPECT_EQ(UTF8_Addion::stringWithUTF8CString("中文"), "中文");
    // C3 opens a two-byte UTF-8 character whose second byte is missing.
    EXPECT_EQ(UTF8_Addion::stringWithUTF8CString("\xc3"), std::nullopt);
    EXPECT_EQ(Trim::trim(" \t a b \t"), "a b");

    // Negative text wraps modulo 2^64, so "-1" becomes the largest value and "-2" the one below
    // it. Text without a number gives 0, which a caller cannot tell from "0".
    EXPECT_EQ(UnsignedInteger::unsignedIntValue("-1"), UINT64_MAX);
    EXPECT_EQ(UnsignedInteger::unsignedIntValue("-2"), UINT64_MAX - 1);
    EXPECT_EQ(UnsignedInteger::unsignedIntValue("42"), 42u);
    EXPECT_EQ(UnsignedInteger::unsignedIntValue("abc"), 0u);
}

namespace {

// A temporary application root over the repository's bundle.
class PersonalValuesTest : public ::testing::Test {
protected:
    // The root member is built before this body runs and destroyed after the destructor's body, so
    // the bundle path is set and reset while the temporary root exists.
    PersonalValuesTest() { fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR); }
    ~PersonalValuesTest() override { fnd::Bundle::resetMainBundle(); }
    fnd::testing::TempAppRoot root;

    std::string path() const { return InforResource::dataFilePath(InforResource::kPersonalInfoFileName); }
};

}  // namespace

TEST_F(PersonalValuesTest, PathsOfTheApplicationsFiles) {
    // An empty name gives no path, rather than the documents folder itself.
    EXPECT_EQ(Util::documentFilePath(""), std::nullopt);
    EXPECT_EQ(Util::documentFilePath("r.plist"), fnd::documentsDirectory() + "/r.plist");
    EXPECT_TRUE(Util::bundleFilePath("db_struct.sql"));
    EXPECT_EQ(Util::bundleFilePath("missing.sql"), std::nullopt);
    auto a = Util::pathForTemporaryFileWithPrefix("up");
    auto b = Util::pathForTemporaryFileWithPrefix("up");
    EXPECT_NE(a, b);
    EXPECT_EQ(fnd::lastPathComponent(a).substr(0, 3), "up-");
    // The name is the prefix, a hyphen and a 36-character unique part, with no extension: 39
    // characters for "up". The unique part makes two calls with one prefix differ.
    EXPECT_EQ(fnd::lastPathComponent(a).size(), 3u + 36u);
}

TEST_F(PersonalValuesTest, SingleKeysAreWrittenAtomicallyOwnerOnlyAndKeepTheOthers) {
    // A missing file reads as a missing value, not as an error.
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), std::nullopt);
    Util::setPersonalInfoValue(base::Value(true), "isDownLoad");
    // A switch on a device without the file makes one of that single key,
    // and nobody is signed in.
    auto first = fnd::dictionaryWithContentsOfFile(path());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->keys(), std::vector<std::string>{"isDownLoad"});
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    Util::setPersonalInfoValue(base::Value("42"), "userId");
    Util::setPersonalInfoValue(base::Value(18), "fontSize");
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), base::Value(true));
    EXPECT_EQ(Util::personalInfoValueForKey("userId"), base::Value("42"));
    // With a userId stored, the same file now yields a signed-in person, where isDownLoad alone
    // gave null above.
    EXPECT_EQ(InforResource::getPersonalInfo()->userId, "42");

    // Setting nullopt removes the key itself, so the file keeps no empty entry for it.
    Util::setPersonalInfoValue(std::nullopt, "fontSize");
    auto stored = fnd::dictionaryWithContentsOfFile(path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keys(), (std::vector<std::string>{"isDownLoad", "userId"}));

    struct stat info{};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    // The mask drops the file-type bits, leaving read and write for the owner only. An atomic
    // write puts a new file in place, so the mode has to hold after the fourth write as well as
    // the first.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Atomic writes leave no temporary file beside it.
    auto files = fnd::FileManager::defaultManager().contentsOfDirectoryAtPath(fnd::documentsDirectory());
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, std::vector<std::string>{"personalInfoFile.plist"});
}

TEST_F(PersonalValuesTest, PasswordsNeverReachTheFileInClear) {
    Util::setPersonalInfoValue(base::Value("secret"), "password");
    // The refused password does not even create the file. Storing the username next does, so the
    // payment password is then tried against an existing file.
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(path()));
    Util::setPersonalInfoValue(base::Value("u"), "username");
    Util::setPersonalInfoValue(base::Value("123456"), "payPassWord");
    EXPECT_EQ(Util::personalInfoValueForKey("payPassWord"), std::nullopt);
    EXPECT_EQ(Util::personalInfoValueForKey("username"), base::Value("u"));
}

TEST_F(PersonalValuesTest, AFileThatIsNotADictionaryIsLeftUnchanged) {
    fnd::writeDataToFile(std::string_view("not a plist"), path(), fnd::Atomically::Yes);
    Util::setPersonalInfoValue(base::Value("1"), "isDownLoad");
    // The write is given up when the present content cannot be read as a dictionary; starting from
    // an empty one would destroy those bytes.
    EXPECT_EQ(fnd::dataWithContentsOfFile(path()), base::toData("not a plist"));
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), std::nullopt);
}
