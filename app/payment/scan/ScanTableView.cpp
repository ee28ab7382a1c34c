/*
 * Draws one decoded code as a table in which captions, heights, tappable looks and the footer are
 * worked out from two values, the kind and its rows. The owner sets both and then reloads, and the
 * table asks back through its data source and delegate methods. Row taps and the footer button end
 * in calls to the scanner, which is held weakly, so they send nothing once it is gone. Code that
 * reads a row goes through rowText or rowField, which return an empty string for a row out of
 * range.
 */
#include "app/payment/scan/ScanTableView.h"

#include <algorithm>

#include "app/payment/scan/ScanResultReader.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

namespace {

namespace reader = ScanResultReader;

constexpr const char* kCellIdentifier = "Cell";
constexpr double kTextWidth = 200;
constexpr double kTextFontSize = 15;
constexpr const char* kCardFooterTitle = "保存联系人";
constexpr const char* kSmsFooterTitle = "发短信";
constexpr const char* kFooterImage = "infoNews_topbntbg.png";

// The caption of each business-card field number.
constexpr const char* kCardCaptions[] = {"姓名:", "单位:", "职位:", "电话:", "网址:", "邮箱:", "地址:", "QQ:"};

std::shared_ptr<ui::Label> makeCellLabel(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    return label;
}

// Wraps one value in a labelled multi-value, the form in which personFromRows stores phone, URL,
// e-mail and address.
sdk::MultiValue oneEntry(std::string_view label, base::Value value) {
    return sdk::MultiValue{sdk::MultiValueEntry{std::string(label), std::move(value)}};
}

}  // namespace

std::shared_ptr<ScanTableView> ScanTableView::initWithFrame(const ui::Rect& frame) {
    std::shared_ptr<ScanTableView> view(new ScanTableView(frame));
    // Runs after the constructor because build needs sharedFromThis, which works only once a
    // shared_ptr owns the view.
    view->build();
    return view;
}

std::shared_ptr<ScanTableView> ScanTableView::create(const ui::Rect& frame) { return initWithFrame(frame); }

ScanTableView::ScanTableView(const ui::Rect& frame) : ui::View(frame) {}

void ScanTableView::build() {
    table_ = ui::TableView::create(ui::Rect(0, 0, frame().size.width, frame().size.height), ui::TableViewStyle::Plain);
    table_->setName("scanTable");
    table_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    table_->setSeparatorColor(ui::Color::grayColor());
    auto self = sharedFromThis<ScanTableView>();
    // The view owns the table, so the table gets weak pointers back; strong ones would form a
    // cycle and keep both alive.
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(table_);
}

bool ScanTableView::isCard() const { return kind_ == reader::kKindCard; }
bool ScanTableView::isSms() const { return kind_ == reader::kKindSms; }

// A row as text: the row itself when it is one, its "content" when it is a
// dictionary (rows that do not fit their kind are shown as they are).
std::string ScanTableView::rowText(long row) const {
    if (row < 0 || row >= static_cast<long>(rows_.size())) return {};
    const base::Value& value = rows_[static_cast<std::size_t>(row)];
    if (const std::string* text = value.asString()) return *text;
    return rowField(row, "content");
}

// Gives an empty string when the row is out of range, is not a dictionary or has no text under the
// key, so callers need no checks of their own.
std::string ScanTableView::rowField(long row, std::string_view key) const {
    if (row < 0 || row >= static_cast<long>(rows_.size())) return {};
    const base::Dictionary* record = rows_[static_cast<std::size_t>(row)].asDictionary();
    const std::string* text = record ? record->findString(key) : nullptr;
    return text ? *text : std::string();
}

std::string ScanTableView::captionOf(long row) const {
    if (isCard()) {
        const int number = static_cast<int>(base::Value(rowField(row, "num")).intValue());
        // The captions follow the order of ScanResultReader::kCardTags, so number 3 is "TEL:"
        // there and "电话:" here; a change to one list needs the same change in the other. A number
        // outside the list gets no caption.
        return number >= 0 && number < static_cast<int>(std::size(kCardCaptions)) ? kCardCaptions[number] : "";
    }
    // Must come before the next test, which would caption the message row as a phone number too.
    if (isSms() && row == 1) return "内容:";
    if (kind_ == reader::kKindPhone || isSms()) return "电话:";
    return rowField(row, "name") + ":";
}

// Both the cell layout and the row height ask this, so a wrapped label and its taller row go
// together.
bool ScanTableView::isMultiLine(long row) const {
    if (isSms()) return row == 1;
    return kind_ == reader::kKindOther && rowField(row, "name") == reader::kOtherText;
}

// Decides just the look of a row, the arrow and the blue highlight. tapRow makes its own choice of
// action, so a new tappable field has to be added in both places.
bool ScanTableView::isTappable(long row) const {
    if (isCard()) {
        const std::string number = rowField(row, "num");
        return number == "3" || number == "4" || number == "5";
    }
    if (isSms() || kind_ == reader::kKindPhone) return row == 0;
    return kind_ == reader::kKindOther && !isMultiLine(row);
}

double ScanTableView::textRowHeight(const std::string& text) {
    const double h = ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(kTextFontSize),
                                                   ui::Size(kTextWidth, 20000), ui::LineBreakMode::WordWrap)
                         .height;
    // Text of one line still gets 30 points, and 15 are added as margin: a measured height of 20
    // gives 45, one of 50 gives 65.
    return std::max(h, 30.0) + 15;
}

long ScanTableView::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(rows_.size()); }

ui::TableViewCellPtr ScanTableView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused cell drops the labels of the row it showed before.
    for (auto& old : std::vector<std::shared_ptr<ui::View>>(cell->contentView()->subviews())) {
        // The loop runs over a copy of the subview list, since removing a label changes the list
        // itself.
        if (old->name() == "caption" || old->name() == "value") old->removeFromSuperview();
    }
    const long row = ip.row;
    auto caption = makeCellLabel(ui::Rect(10, 5, 50, 30), captionOf(row));
    caption->setName("caption");
    cell->contentView()->addSubview(caption);

    const std::string text = rowText(row);
    std::shared_ptr<ui::Label> value;
    if (isMultiLine(row)) {
        // Taking the 15 points of margin off again leaves the text height; with the label 10
        // points down, 5 stay free below it.
        value = makeCellLabel(ui::Rect(60, 10, kTextWidth, textRowHeight(text) - 15), text);
        value->setNumberOfLines(0);
        // The same font size and width as in textRowHeight, otherwise the text would wrap
        // differently from what was measured and could be cut off.
        value->setFont(ui::Font::systemFontOfSize(kTextFontSize));
    } else {
        value = makeCellLabel(ui::Rect(60, 5, kTextWidth, 30), text);
    }
    value->setName("value");
    cell->contentView()->addSubview(value);

    const bool tappable = isTappable(row);
    cell->setAccessoryType(tappable ? ui::CellAccessoryType::DisclosureIndicator : ui::CellAccessoryType::None);
    cell->setSelectionStyle(tappable ? ui::CellSelectionStyle::Blue : ui::CellSelectionStyle::None);
    return cell;
}

std::optional<double> ScanTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return isMultiLine(ip.row) ? textRowHeight(rowText(ip.row)) : kRowHeight;
}

std::optional<double> ScanTableView::heightForFooterInSection(ui::TableView&, long) {
    // Kinds without a button get no footer space, matching the null view from
    // viewForFooterInSection.
    return isCard() || isSms() ? kFooterHeight : 0;
}

std::shared_ptr<ui::View> ScanTableView::viewForFooterInSection(ui::TableView&, long) {
    if (!isCard() && !isSms()) return nullptr;
    // A new footer and button are made on each call and replace the ones held before.
    myView_ = ui::View::create(ui::Rect(0, 0, 320, kFooterHeight));
    cardButton_ = ui::Button::create(ui::Rect(0, 0, 320, kFooterHeight));
    cardButton_->setName("footerButton");
    if (auto image = ui::Image::imageNamed(kFooterImage)) {
        cardButton_->setBackgroundImage(image->stretchableImage(17, 15), ui::ControlState::Normal);
    }
    cardButton_->setTitle(isCard() ? kCardFooterTitle : kSmsFooterTitle, ui::ControlState::Normal);
    cardButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    cardButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    cardButton_->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    auto self = sharedFromThis<ScanTableView>();
    // The action is fixed when the button is made, so a later change of kind reaches the button
    // only when the table asks for its footer again.
    if (isCard()) {
        cardButton_->addTarget(self, &ScanTableView::storeScanInfor, ui::ControlEvent::TouchUpInside);
    } else {
        cardButton_->addTarget(self, &ScanTableView::SendSMSPressed, ui::ControlEvent::TouchUpInside);
    }
    myView_->addSubview(cardButton_);
    return myView_;
}

void ScanTableView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    tapRow(ip.row);
}

void ScanTableView::tapRow(long row) {
    auto scanner = delegate();
    if (!scanner) return;
    if (isCard()) {
        const std::string number = rowField(row, "num");
        const char* action = number == "3" ? kActionPhone : number == "4" ? kActionUrl : number == "5" ? kActionEmail
                                                                                                       : nullptr;
        // Name, organization, title, address and note rows have no action, so a tap on them ends
        // here.
        if (action) scanner->PushNextInterfaceView(action, rowField(row, "content"));
        return;
    }
    if (isSms() || kind_ == reader::kKindPhone) {
        // The number of a scanned SMS gets the phone action; writing the message is left to the
        // footer button. A tap on the message row does nothing.
        if (row == 0) scanner->PushNextInterfaceView(kActionPhone, rowText(0));
        return;
    }
    const std::string name = rowField(row, "name");
    const char* action = name == reader::kOtherPhone ? kActionPhone
                         : name == reader::kOtherEmail ? kActionEmail
                         : name == reader::kOtherUrl   ? kActionUrl
                                                       : nullptr;
    // A "文本" row matches none of the names and stays without an action.
    if (action) scanner->PushNextInterfaceView(action, rowField(row, "content"));
}

void ScanTableView::SendSMSPressed(ui::Control&) {
    // A scanned SMS text with fewer than two ":" has no number and message
    // to hand over.
    if (rows_.size() < 2) return;
    if (auto scanner = delegate()) scanner->PushSMSToUser(rowText(0), rowText(1));
}

// Builds a new contact by walking the rows in order, using each row's "num" to pick the property.
// Fields that had no row are left unset.
std::shared_ptr<sdk::Person> ScanTableView::personFromRows() const {
    auto person = sdk::Person::create();
    for (long row = 0; row < static_cast<long>(rows_.size()); ++row) {
        std::string content = rowField(row, "content");
        // A multi-value gets a new one holding this one entry, so of several
        // rows of one field the last is saved.
        switch (base::Value(rowField(row, "num")).intValue()) {
            // The whole name goes into the first name; it is not split into family and given name.
            case 0: person->setValue(sdk::PersonProperty::FirstName, std::move(content)); break;
            case 1: person->setValue(sdk::PersonProperty::Organization, std::move(content)); break;
            case 2: person->setValue(sdk::PersonProperty::JobTitle, std::move(content)); break;
            case 3:
                person->setMultiValue(sdk::PersonMultiProperty::Phone,
                                      oneEntry(sdk::kPersonPhoneMobileLabel, base::Value(std::move(content))));
                break;
            case 4:
                person->setMultiValue(sdk::PersonMultiProperty::URL,
                                      oneEntry(sdk::kWorkLabel, base::Value(std::move(content))));
                break;
            case 5:
                person->setMultiValue(sdk::PersonMultiProperty::Email,
                                      oneEntry(sdk::kWorkLabel, base::Value(std::move(content))));
                break;
            case 6:
                // An address is stored as a dictionary, and the scanned text goes undivided under
                // the street key.
                person->setMultiValue(
                    sdk::PersonMultiProperty::Address,
                    oneEntry(sdk::kWorkLabel,
                             base::Value(base::Dictionary{{std::string(sdk::kPersonAddressStreetKey), content}})));
                break;
            default: break;  // the "QQ" field is not a contact property
        }
    }
    return person;
}

// Makes a new address book and contact on each press and hands both to the scanner. The two fields
// are set before the scanner is looked up, so they change even when it is gone.
void ScanTableView::storeScanInfor(ui::Control&) {
    iPhoneAddressBook_ = sdk::AddressBook::create();
    newPerson_ = personFromRows();
    if (auto scanner = delegate()) scanner->PushInforView(newPerson_, iPhoneAddressBook_);
}
