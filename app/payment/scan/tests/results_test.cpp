// The result list: captions, accessories and heights by kind, the footer,
// row taps handed to the scanner, and the contact a card makes.

#include <memory>
#include <string>
#include <vector>

#include "app/payment/scan/ScanResultReader.h"
#include "app/payment/scan/ScanTableView.h"
#include "app/payment/scan/tests/scan_fixture.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

namespace scan_test {
namespace {

namespace reader = ScanResultReader;

// Takes the scanner's place as the list's delegate and turns its calls into values the tests can
// compare, so what a tap or the footer asks for is checked without opening a composer or another
// screen.
class ScannerRecorder : public PushScanViewDelegate {
public:
    // Keeps the latest pair alone. Both stay null until a footer press delivers a contact, so a
    // test asserts them before it dereferences them.
    void PushInforView(const std::shared_ptr<sdk::Person>& p, const std::shared_ptr<sdk::AddressBook>& b) override {
        person = p;
        book = b;
    }
    // The action code and its content are joined by a space: a tap on a phone row is recorded as
    // "6 13812345678".
    void PushNextInterfaceView(const std::string& action, const std::string& content) override {
        actions.push_back(action + " " + content);
    }
    void PushSMSToUser(const std::string& number, const std::string& message) override {
        messages.push_back(number + " " + message);
    }

    std::shared_ptr<sdk::Person> person;
    std::shared_ptr<sdk::AddressBook> book;
    std::vector<std::string> actions;
    std::vector<std::string> messages;
};

// Shows the list by itself in the fixture's window. openScanner() is not called here, so the
// inherited scanner stays null and the fixture helpers that go through it, such as table() and
// tapRow(), cannot be used; the helpers below go through the list instead.
class ScanResultsTest : public ScanTest {
protected:
    // Builds a new list on each call and points the member at it; an earlier list stays in the
    // window until the caller removes it. Delegate, kind and rows are set before reloadData() so
    // that the reload sees them, and layout and the loop run before a test looks at cells or the
    // footer.
    void show(const char* kind, base::Array rows) {
        list = ScanTableView::create(ui::Rect(0, 64, 320, 400));
        list->setDelegate(recorder);
        list->setClassName(kind);
        list->setContextArray(std::move(rows));
        window->addSubview(list);
        list->scanTableView()->reloadData();
        list->layoutIfNeeded();
        loop.settle();
    }
    std::shared_ptr<ui::TableViewCell> cell(long row) const {
        return list->scanTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    }
    // A row without the label yields "(none)", so a wrong layout shows as a readable mismatch
    // instead of a null dereference.
    std::string caption(long row) const {
        auto label = ui::query::find<ui::Label>(cell(row), "caption");
        return label ? label->text() : "(none)";
    }
    double height(long row) const {
        return list->scanTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).size.height;
    }
    // True from the driver means the row took the tap, not that it acted: name and plain-text rows
    // are tapped through here too, and the recorder tells whether anything followed.
    void tap(long row) {
        ASSERT_TRUE(ui::TableDriver::tapRow(list->scanTableView(), ui::IndexPath::forRow(row, 0)));
        loop.settle();
    }
    // Null both when the section has no footer and when the footer holds no such button.
    std::shared_ptr<ui::Button> footerButton() const {
        auto footer = list->scanTableView()->footerViewForSection(0);
        return footer ? ui::query::find<ui::Button>(footer, "footerButton") : nullptr;
    }

    std::shared_ptr<ScannerRecorder> recorder = std::make_shared<ScannerRecorder>();
    std::shared_ptr<ScanTableView> list;
};

TEST_F(ScanResultsTest, a_card_captions_its_fields_and_only_phone_web_and_mail_rows_act) {
    show(reader::kKindCard, reader::cardRows("MECARD:N:张三;TEL:13812345678;EMAIL:zs@quvimarsk.com;NOTE:10001;;"));
    ASSERT_EQ(list->scanTableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(caption(0), "姓名:");
    EXPECT_EQ(caption(1), "电话:");
    EXPECT_EQ(caption(2), "邮箱:");
    EXPECT_EQ(caption(3), "QQ:");
    EXPECT_EQ(cell(0)->accessoryType(), ui::CellAccessoryType::None);
    EXPECT_EQ(cell(0)->selectionStyle(), ui::CellSelectionStyle::None);
    EXPECT_EQ(cell(1)->accessoryType(), ui::CellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(cell(2)->accessoryType(), ui::CellAccessoryType::DisclosureIndicator);

    // Four taps leave two records, in tap order: the name row and the QQ row add nothing.
    tap(0);
    tap(1);
    tap(2);
    tap(3);
    EXPECT_EQ(recorder->actions, (std::vector<std::string>{"6 13812345678", "10 zs@quvimarsk.com"}));
    ASSERT_TRUE(footerButton());
    EXPECT_EQ(footerButton()->titleForState(ui::ControlState::Normal), "保存联系人");
}

TEST_F(ScanResultsTest, saving_a_card_fills_the_contact_and_the_last_row_of_a_field_wins) {
    // TEL appears twice, so the contact must end up with the second number, 13987654321, as its
    // one phone value.
    show(reader::kKindCard,
         reader::cardRows("MECARD:N:X;ORG:Y;TIL:经理;TEL:13812345678;TEL:13987654321;URL:http://a.quvimarsk.com;"
                          "ADR:中山路1号;NOTE:10001;;"));
    footerButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(recorder->person);
    ASSERT_TRUE(recorder->book);
    const auto& person = *recorder->person;
    EXPECT_EQ(person.value(sdk::PersonProperty::FirstName), "X");
    EXPECT_EQ(person.value(sdk::PersonProperty::Organization), "Y");
    EXPECT_EQ(person.value(sdk::PersonProperty::JobTitle), "经理");
    EXPECT_EQ(person.value(sdk::PersonProperty::Note), std::nullopt);  // the QQ row is not saved
    EXPECT_EQ(person.multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("13987654321")}}));
    EXPECT_EQ(person.multiValue(sdk::PersonMultiProperty::URL),
              (sdk::MultiValue{{std::string(sdk::kWorkLabel), base::Value("http://a.quvimarsk.com")}}));
    // An address is nested one level deeper than a phone or a link: its labelled value is itself a
    // dictionary with a street key.
    EXPECT_EQ(person.multiValue(sdk::PersonMultiProperty::Address),
              (sdk::MultiValue{{std::string(sdk::kWorkLabel),
                                base::Value(base::Dictionary{{std::string(sdk::kPersonAddressStreetKey), "中山路1号"}})}}));
}

TEST_F(ScanResultsTest, an_sms_message_row_grows_with_its_text_and_the_footer_sends_it) {
    show(reader::kKindSms, reader::smsRows("smsto:10086:查询"));
    EXPECT_EQ(caption(0), "电话:");
    EXPECT_EQ(caption(1), "内容:");
    EXPECT_EQ(height(0), 40);
    EXPECT_EQ(height(1), 45);  // one line: max(h, 30) + 15
    EXPECT_EQ(cell(1)->selectionStyle(), ui::CellSelectionStyle::None);
    tap(0);
    tap(1);
    // Row 1, the message, was tapped as well and left no record.
    EXPECT_EQ(recorder->actions, (std::vector<std::string>{"6 10086"}));
    ASSERT_TRUE(footerButton());
    EXPECT_EQ(footerButton()->titleForState(ui::ControlState::Normal), "发短信");
    footerButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"10086 查询"}));

    const std::string longMessage(300, 'x');
    show(reader::kKindSms, reader::smsRows("smsto:10086:" + longMessage));
    EXPECT_GT(height(1), 45);
    EXPECT_EQ(height(1), ScanTableView::textRowHeight(longMessage));
}

TEST_F(ScanResultsTest, an_sms_without_number_and_message_sends_nothing) {
    // Without a second colon there is no message part. The footer still appears, yet pressing it
    // must not reach the delegate.
    show(reader::kKindSms, reader::smsRows("smsto:10086"));
    ASSERT_TRUE(footerButton());
    footerButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(ScanResultsTest, other_rows_act_by_name_and_plain_text_neither_highlights_nor_acts) {
    const struct {
        const char* text;
        std::string caption;
        std::vector<std::string> actions;
    } cases[] = {
        {"13812345678", "电话:", {"6 13812345678"}},
        {"zs@quvimarsk.com", "邮箱:", {"10 zs@quvimarsk.com"}},
        {"见 www.quvimarsk.com 首页", "网址:", {"8 www.quvimarsk.com"}},
        {"只是一段文字", "文本:", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder is shared by the cases, so an action left from the last one would fail the
        // next comparison.
        recorder->actions.clear();
        show(reader::kKindOther, reader::otherRows(c.text));
        EXPECT_EQ(caption(0), c.caption);
        tap(0);
        EXPECT_EQ(recorder->actions, c.actions);
        EXPECT_FALSE(footerButton());
        // show() leaves the old list in the window, so it is taken out before the next case adds
        // its own.
        list->removeFromSuperview();
    }
    const std::string longText(400, 'y');
    show(reader::kKindOther, reader::otherRows(longText));
    EXPECT_EQ(cell(0)->selectionStyle(), ui::CellSelectionStyle::None);
    EXPECT_GT(height(0), 45);
}

TEST_F(ScanResultsTest, the_list_before_any_scan_shows_no_rows_and_no_footer) {
    // No kind and no rows: the table must report zero rows and offer no footer view at all, not an
    // empty one.
    show("", {});
    EXPECT_EQ(list->scanTableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->scanTableView()->footerViewForSection(0));
}

}  // namespace
}  // namespace scan_test
