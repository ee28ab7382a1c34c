#pragma once

// The form both ship people editors share: a white block of 44-point rows
// (a caption and a text field tagged 200 plus the row's index) under the
// bar and the save button "完成" under it. A new entry ("1") starts empty;
// an edit ("0") starts with the entry's name, number and mobile. Saving
// sends the three kept fields as typed (empty ones as "") with the user's
// "uid", and the entry's identifier only when editing; the service checks
// them. A saved entry runs refershData and pops; a failed save leaves the
// form as typed and says nothing. Without a signed-in user the sign-in
// screen is presented and nothing is sent. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/network/QVHTTPRequestOperation.h"
#include "app/tickets/ship/ShipScreen.h"
#include "platform/base/Value.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"

class ShipPersonEditor : public ShipScreen, public ui::TextFieldDelegate {
public:
    static constexpr const char* kNewEntry = "1";
    static constexpr const char* kEditEntry = "0";
    static constexpr const char* kDone = "完成";
    static constexpr const char* kCardType = "身份证";
    static constexpr const char* kNamePlaceholder = "姓名与证件必须一致";
    static constexpr double kRowHeight = 44;
    static constexpr long kFirstFieldTag = 200;

    // Handed in by the opener: kNewEntry or kEditEntry; empty until then.
    const std::string& sourceStr() const { return sourceStr_; }
    void setSourceStr(std::string value) { sourceStr_ = std::move(value); }
    const std::function<void()>& refershData() const { return refershData_; }
    void setRefershData(std::function<void()> value) { refershData_ = std::move(value); }

    bool isNewEntry() const { return sourceStr_ == kNewEntry; }
    bool isEdit() const { return sourceStr_ == kEditEntry; }
    void viewDidLoad() override;

    void createMianV();
    // The save button, full width, 10 points under the form block.
    void createAddBtn(const ui::View& form);
    // The save button's action.
    void addPassger();
    void getAddPassagerRequest();
    // Ends editing in the three kept fields.
    void hideKeyBoard();

    const std::shared_ptr<ui::View>& mainV() const { return mainV_; }
    const std::shared_ptr<ui::TextField>& nameT() const { return nameT_; }
    const std::shared_ptr<ui::TextField>& idNumberT() const { return idNumberT_; }
    const std::shared_ptr<ui::TextField>& phoneT() const { return phoneT_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }

protected:
    ShipPersonEditor() = default;

    // A form row: what it holds, its caption and its placeholder.
    enum class RowKind { Name, TicketType, CardType, CardNumber, Mobile };
    struct Row {
        RowKind kind;
        const char* caption;
        const char* placeholder;
    };
    // The service's keys of the entry's fields.
    struct EntryKeys {
        const char* name;
        const char* card;
        const char* mobile;
        const char* identifier;
    };
    // The edited entry's fields (name, card, mobile, identifier).
    struct EntryTexts {
        std::string name, card, mobile, identifier;
    };

    virtual std::vector<Row> rows() const = 0;
    virtual EntryKeys keys() const = 0;
    // None for a new entry.
    virtual std::optional<EntryTexts> editedEntry() const = 0;
    virtual void send(const base::Dictionary& parameters, QVHTTPRequestOperation::Success success,
                      QVHTTPRequestOperation::Failure failure) = 0;

private:
    std::shared_ptr<ui::TextField> makeField(const Row& row, long index, double left);

    std::string sourceStr_;
    std::function<void()> refershData_;
    std::shared_ptr<ui::View> mainV_;
    std::shared_ptr<ui::TextField> nameT_, idNumberT_, phoneT_;
    std::shared_ptr<ui::Button> addButton_;
};
