#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"

// What the result list asks of the scanner: the contact to show for
// saving, an action on a row's content ("6" a phone number, "8" a web
// address, "10" an e-mail address) and an SMS to write.
class PushScanViewDelegate {
public:
    virtual ~PushScanViewDelegate() = default;
    virtual void PushInforView(const std::shared_ptr<sdk::Person>& person,
                               const std::shared_ptr<sdk::AddressBook>& addressBook) = 0;
    virtual void PushNextInterfaceView(const std::string& action, const std::string& content) = 0;
    virtual void PushSMSToUser(const std::string& number, const std::string& message) = 0;
};

// The scanner's result list: the rows of one decoded code, captioned by
// kind (ScanResultReader), with a footer button that saves a business card
// as a contact or sends a scanned SMS. Row taps go back to the scanner.
class ScanTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kActionPhone = "6";
    static constexpr const char* kActionUrl = "8";
    static constexpr const char* kActionEmail = "10";
    static constexpr double kRowHeight = 40;
    static constexpr double kFooterHeight = 40;

    // initWithFrame:
    static std::shared_ptr<ScanTableView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<ScanTableView> create(const ui::Rect& frame);
    std::string className() const override { return "ScanTableView"; }

    std::shared_ptr<PushScanViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PushScanViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The kind, set by setClassName (className() itself names the view's
    // class); empty before the first scan.
    const std::string& kind() const { return kind_; }
    void setClassName(std::string kind) { kind_ = std::move(kind); }
    const base::Array& contextArray() const { return rows_; }
    // The owner reloads the table after changing the rows.
    void setContextArray(base::Array rows) { rows_ = std::move(rows); }

    const std::shared_ptr<ui::TableView>& scanTableView() const { return table_; }
    // The last footer made and its button.
    const std::shared_ptr<ui::View>& myView() const { return myView_; }
    const std::shared_ptr<ui::Button>& cardButton() const { return cardButton_; }
    // The address book and contact of the last card saved.
    const std::shared_ptr<sdk::AddressBook>& iPhoneAddressBook() const { return iPhoneAddressBook_; }
    const std::shared_ptr<sdk::Person>& newPerson() const { return newPerson_; }

    // The footer's actions.
    void storeScanInfor(ui::Control& sender);
    void SendSMSPressed(ui::Control& sender);

    // The height of the multi-line rows (the SMS message, the "文本" row).
    static double textRowHeight(const std::string& text);

    // ui::TableViewDataSource and ui::TableViewDelegate.
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

protected:
    explicit ScanTableView(const ui::Rect& frame);

private:
    void build();
    bool isCard() const;
    bool isSms() const;
    std::string rowText(long row) const;
    std::string rowField(long row, std::string_view key) const;
    std::string captionOf(long row) const;
    bool isMultiLine(long row) const;
    bool isTappable(long row) const;
    void tapRow(long row);
    std::shared_ptr<sdk::Person> personFromRows() const;

    std::weak_ptr<PushScanViewDelegate> delegate_;
    std::string kind_;
    base::Array rows_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::View> myView_;
    std::shared_ptr<ui::Button> cardButton_;
    std::shared_ptr<sdk::AddressBook> iPhoneAddressBook_;
    std::shared_ptr<sdk::Person> newPerson_;
};
