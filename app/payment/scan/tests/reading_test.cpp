// Reading a decoded code: codes drawn at run time go through the reader's
// camera and ZBar, and the scanner sorts their text into a kind and rows.
// Also the address rules the actions follow.

#include <string>
#include <utility>
#include <vector>

#include "app/payment/scan/ScanLinks.h"
#include "app/payment/scan/ScanResultReader.h"
#include "app/payment/scan/tests/scan_fixture.h"
#include "platform/foundation/StringEncoding.h"

namespace scan_test {
namespace {

namespace reader = ScanResultReader;

base::Value cardRows(std::vector<std::pair<std::string, std::string>> fields) {
    base::Array rows;
    for (auto& [number, content] : fields) {
        rows.push_back(base::Value(base::Dictionary{{"num", number}, {"content", content}}));
    }
    return base::Value(std::move(rows));
}

base::Value textRows(std::vector<std::string> texts) {
    base::Array rows;
    for (auto& text : texts) rows.push_back(base::Value(text));
    return base::Value(std::move(rows));
}

base::Value otherRow(const std::string& name, const std::string& content) {
    return base::Value(base::Array{base::Value(base::Dictionary{{"name", name}, {"content", content}})});
}

using ScanReadingTest = ScanTest;

TEST_F(ScanReadingTest, scanned_codes_are_sorted_into_their_kind_and_rows) {
    const struct {
        std::string text;
        const char* kind;
        base::Value rows;
    } cases[] = {
        // A name and a mobile closed by ";;": rows 0 and 3, the walk ends at the last ";".
        {"MECARD:N:张三;TEL:13812345678;;", reader::kKindCard, cardRows({{"0", "张三"}, {"3", "13812345678"}})},
        // A landline is no mobile number: dropped.
        {"MECARD:N:张三;TEL:0574-87654321;;", reader::kKindCard, cardRows({{"0", "张三"}})},
        // A bad address is passed over; the fields after it are still read.
        {"MECARD:N:张三;EMAIL:not-an-address;ORG:城市服务;;", reader::kKindCard,
         cardRows({{"0", "张三"}, {"1", "城市服务"}})},
        // A first field outside the eight tags ends the walk at once.
        {"MECARD:NICKNAME:小张;N:张三;;", reader::kKindCard, cardRows({})},
        // A value may hold ":"; it ends at the first ";".
        {"MECARD:N:张三;URL:http://old.quvimarsk.test/a;;", reader::kKindCard,
         cardRows({{"0", "张三"}, {"4", "http://old.quvimarsk.test/a"}})},
        {"tel:", reader::kKindPhone, textRows({""})},
        {"tel:13812345678", reader::kKindPhone, textRows({"13812345678"})},
        // The message keeps its own colons.
        {"smsto:10086:查询:余额:话费", reader::kKindSms, textRows({"10086", "查询:余额:话费"})},
        {"smsto:10086", reader::kKindSms, textRows({})},
        // The prefixes are case-sensitive: upper-case "TEL:" is plain text.
        {"TEL:13812345678", reader::kKindOther, otherRow("文本", "TEL:13812345678")},
        {"service@quvimarsk.com", reader::kKindOther, otherRow("邮箱", "service@quvimarsk.com")},
        {"13812345678", reader::kKindOther, otherRow("电话", "13812345678")},
        // A web address inside other words: the address part alone.
        {"请访问 http://old.quvimarsk.com/scan/page.html 查看", reader::kKindOther,
         otherRow("网址", "http://old.quvimarsk.com/scan/page.html")},
        {"二维码扫描测试", reader::kKindOther, otherRow("文本", "二维码扫描测试")},
    };
    openScanner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        scan(c.text);
        EXPECT_EQ(scanner->scanTable()->kind(), c.kind);
        EXPECT_EQ(base::Value(scanner->scanTable()->contextArray()), c.rows);
        EXPECT_EQ(table()->numberOfRowsInSection(0), static_cast<long>(c.rows.asArray()->size()));
        EXPECT_EQ(topScreen(), scanner);
        scanner->scanButtonTapped(ui::Animated::No);  // the next code
        loop.settle();
    }
}

TEST_F(ScanReadingTest, an_ean13_is_read_and_an_interleaved_2_of_5_is_not) {
    openScanner();
    EXPECT_FALSE(feed(media::testing::interleaved2of5Image("12345670")));
    EXPECT_EQ(topScreen(), scanner->reader());  // still scanning
    EXPECT_EQ(scanner->scanTable()->kind(), "");

    EXPECT_TRUE(feed(media::testing::ean13Image("690123456789")));
    EXPECT_EQ(topScreen(), scanner);
    EXPECT_EQ(base::Value(scanner->scanTable()->contextArray()), otherRow("文本", "6901234567892"));
}

TEST_F(ScanReadingTest, the_working_text_keeps_utf8_and_repairs_text_read_as_shift_jis) {
    EXPECT_EQ(reader::workingText("MECARD:N:张三;;"), "MECARD:N:张三;;");  // 张 is not in Shift JIS
    EXPECT_EQ(reader::workingText("中文"), "中文");                      // its Shift JIS bytes are not UTF-8
    EXPECT_EQ(reader::workingText("tel:13812345678"), "tel:13812345678");
    // UTF-8 bytes that were read as Shift JIS come back as the UTF-8 text.
    const std::string utf8 = "こんにちは";
    const auto misread = fnd::stringWithData(utf8, fnd::StringEncoding::ShiftJIS);
    ASSERT_TRUE(misread);
    EXPECT_NE(*misread, utf8);
    EXPECT_EQ(reader::workingText(*misread), utf8);
}

TEST_F(ScanReadingTest, only_web_pages_open_and_dialled_numbers_keep_digits_plus_and_hyphen) {
    const struct {
        std::string text;
        std::optional<std::string> page;
        bool refusedAsPage;
    } addresses[] = {
        {"old.quvimarsk.test/a", "http://old.quvimarsk.test/a", true},
        {"http://old.quvimarsk.test/a", "http://old.quvimarsk.test/a", false},
        // A secure address stays whole.
        {"https://old.quvimarsk.test/a", "https://old.quvimarsk.test/a", false},
        {"HTTPS://old.quvimarsk.test/a", "HTTPS://old.quvimarsk.test/a", false},
        {"old.quvimarsk.test:8080/a", "http://old.quvimarsk.test:8080/a", true},
        {"javascript:alert(1)", std::nullopt, true},
        {"file:///etc/passwd", std::nullopt, true},
        {"tel:10086", std::nullopt, true},
        {"http://old.quvimarsk.test/app.APK", "http://old.quvimarsk.test/app.APK", true},
        {"http://old.quvimarsk.test/app.apk", "http://old.quvimarsk.test/app.apk", true},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(ScanLinks::webAddress(a.text), a.page);
        EXPECT_EQ(ScanLinks::isRefusedPage(a.text), a.refusedAsPage);
    }

    EXPECT_EQ(ScanLinks::telephoneAddress("138 1234-5678"), "tel:1381234-5678");
    EXPECT_EQ(ScanLinks::telephoneAddress("+86*21#"), "tel:+8621");
    EXPECT_EQ(ScanLinks::telephoneAddress("*#06#"), "tel:06");
    EXPECT_EQ(ScanLinks::telephoneAddress("*#"), "tel:");
}

}  // namespace
}  // namespace scan_test
