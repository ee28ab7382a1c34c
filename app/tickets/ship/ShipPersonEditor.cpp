/*
 * Builds a people form from the rows a subclass lists and hands the typed texts to the subclass's
 * send. viewDidLoad lays out the rows, then the save button, whose tap runs through addPassger to
 * getAddPassagerRequest. While the rows are built, their kinds decide which fields are kept in
 * nameT_, idNumberT_ and phoneT_; saving and hiding the keyboard work on those alone. sourceStr_
 * has to be set before the view loads, because prefilling reads it once there; saving reads it
 * again.
 */
#include "app/tickets/ship/ShipPersonEditor.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/gestures/GestureRecognizer.h"

namespace {

constexpr double kFormTop = 10;
constexpr double kFieldWidth = 200;
// The two-character captions are narrower.
constexpr double kShortCaptionWidth = 40;
constexpr double kCaptionWidth = 65;

}  // namespace

void ShipPersonEditor::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // A tap anywhere on the form ends editing in the kept fields.
    auto tap = ui::TapGestureRecognizer::create(sharedFromThis<ShipPersonEditor>(), &ShipPersonEditor::hideKeyBoard);
    // Touches still reach the views under the tap, so the fields and the save button keep working
    // while editing ends.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    createMianV();
}

void ShipPersonEditor::createMianV() {
    const double width = view()->bounds().size.width;
    // Asked for once, so the block's height and the loop below work from the same rows.
    const auto formRows = rows();
    mainV_ = ui::View::create(ui::Rect(0, kFormTop, width, kRowHeight * static_cast<double>(formRows.size())));
    mainV_->setName("mainV");
    mainV_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(mainV_);
    // Empty for a new entry, for a source string not yet set and for an edit whose subclass
    // returns none; the fields then start without entry text.
    const auto entry = isEdit() ? editedEntry() : std::nullopt;
    for (std::size_t index = 0; index < formRows.size(); ++index) {
        const Row& row = formRows[index];
        const double top = kRowHeight * static_cast<double>(index);
        const bool shortCaption = row.kind == RowKind::Name || row.kind == RowKind::TicketType;
        // The field begins where its caption ends: at 15 + 40 = 55 for a name, at 15 + 65 = 80 for
        // a card number.
        const double captionWidth = shortCaption ? kShortCaptionWidth : kCaptionWidth;
        mainV_->addSubview(ship::ticketLabel("caption" + std::to_string(index),
                                             ui::Rect(15, top, captionWidth, kRowHeight), 15, 0, ship::kDarkGrey,
                                             row.caption));
        auto field = makeField(row, static_cast<long>(index), 15 + captionWidth);
        field->setFrame(ui::Rect(15 + captionWidth, top, kFieldWidth, kRowHeight));
        mainV_->addSubview(field);
        // A kind that rows() leaves out keeps its pointer null, which hideKeyBoard and the request
        // check for. Were a kind listed twice, the later field would be the one kept.
        if (row.kind == RowKind::Name) nameT_ = field;
        if (row.kind == RowKind::CardNumber) idNumberT_ = field;
        if (row.kind == RowKind::Mobile) phoneT_ = field;
        if (entry) {
            if (row.kind == RowKind::Name) field->setText(entry->name);
            if (row.kind == RowKind::CardNumber) field->setText(entry->card);
            if (row.kind == RowKind::Mobile) field->setText(entry->mobile);
        }
        // Lines stand only between rows: the first lies at 44 - 0.5 = 43.5 and the last row gets
        // none.
        if (index + 1 < formRows.size()) {
            mainV_->addSubview(ship::hairline("rowLine" + std::to_string(index),
                                              ui::Rect(15, top + kRowHeight - 0.5, width - 15, 0.5),
                                              ui::Color::grey255(230)));
        }
    }
    createAddBtn(*mainV_);
}

// The top of 0 is provisional, as createMianV sets the final frame. The row at index 2 gets tag
// 202 and the name "field202". The delegate is passed weakly because the screen itself holds the
// fields.
std::shared_ptr<ui::TextField> ShipPersonEditor::makeField(const Row& row, long index, double left) {
    auto field = KTGeneralControl::createTextFieldView(
        ui::Rect(left, 0, kFieldWidth, kRowHeight),
        std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<ShipPersonEditor>()), 0, 15, ship::kDarkGrey,
        kFirstFieldTag + index);
    field->setName("field" + std::to_string(kFirstFieldTag + index));
    if (row.placeholder) field->setPlaceholder(row.placeholder);
    // The card type is fixed text in a disabled field; it is neither kept in a member nor sent.
    if (row.kind == RowKind::CardType) {
        field->setText(kCardType);
        field->setEnabled(false);
    }
    return field;
}

void ShipPersonEditor::createAddBtn(const ui::View& form) {
    // The screen owns the button, so a strong pointer in the button's action would form a cycle
    // and keep both alive.
    const std::weak_ptr<ShipPersonEditor> weak = sharedFromThis<ShipPersonEditor>();
    // With five rows the block ends at 10 + 5 * 44 = 230 and the button starts at 240.
    const double top = form.frame().maxY() + 10;
    addButton_ = ship::barButton("addPassger", ui::Rect(0, top, view()->bounds().size.width, kRowHeight), kDone, 18,
                                 ui::Color::whiteColor(),
                                 base::guard(weak, [](ShipPersonEditor& self) { self.addPassger(); }));
    view()->addSubview(addButton_);
}

void ShipPersonEditor::addPassger() { getAddPassagerRequest(); }

void ShipPersonEditor::hideKeyBoard() {
    for (const auto& field : {nameT_, idNumberT_, phoneT_}) {
        if (field) field->resignFirstResponder();
    }
}

void ShipPersonEditor::getAddPassagerRequest() {
    const auto uid = signedInUserOrSignIn();
    if (!uid) return;
    const EntryKeys names = keys();
    base::Dictionary parameters{{"uid", *uid},
                                {names.name, nameT_ ? nameT_->text() : std::string()},
                                {names.card, idNumberT_ ? idNumberT_->text() : std::string()},
                                {names.mobile, phoneT_ ? phoneT_->text() : std::string()}};
    if (isEdit()) {
        // The entry is asked for again at saving; if there is none by then, the identifier is sent
        // as an empty string.
        const auto entry = editedEntry();
        parameters.set(names.identifier, entry ? entry->identifier : std::string());
    }
    const std::weak_ptr<ShipPersonEditor> weak = sharedFromThis<ShipPersonEditor>();
    send(parameters,
         base::guard(weak,
                     [](ShipPersonEditor& self, const QVHTTPRequestOperation::Pointer&,
                        const QVHTTPRequestOperation::ResponseObject&) {
                         // The callback is optional and runs before the pop, so the opener is told
                         // of the change before this screen starts to leave.
                         if (self.refershData_) self.refershData_();
                         self.popScreen();
                     }),
         nullptr);
}
