#pragma once

// The chooser of a ship order's people: the signed-in user's frequent
// passengers (mode "1", "常用乘客") or ticket collectors (any other mode,
// "常用取票人") from the ship service. Rows are marked by a touch on their
// circle; the people the order form handed in as chosen are marked again
// each time their rows are built. The bar button adds an entry and a tap on
// a row edits it (the editors reload the list after a save). "确认" hands
// the marked records back in list order and pops: at most five passengers
// ("预定票不能超过5张") or one collector ("取票人限一人"), else a toast and
// the chooser stays. Without a signed-in user the sign-in screen is
// presented and nothing is asked. A failed list request keeps the list and
// says nothing. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"

class QVGeneralPassagerViewController : public ShipScreen,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr const char* kPassengerMode = "1";
    static constexpr const char* kCollectorMode = "2";
    static constexpr const char* kPassengerTitle = "常用乘客";
    static constexpr const char* kCollectorTitle = "常用取票人";
    static constexpr const char* kAddPassenger = "添加乘客";
    static constexpr const char* kAddCollector = "添加取票人";
    static constexpr const char* kConfirm = "确认";
    static constexpr const char* kTooManyPassengers = "预定票不能超过5张";
    static constexpr const char* kTooManyCollectors = "取票人限一人";
    static constexpr std::size_t kMaxPassengers = 5;
    static constexpr std::size_t kMaxCollectors = 1;
    static constexpr double kFooterHeight = 44;

    using Passengers = std::vector<std::shared_ptr<QVPassagerInfoModel>>;
    using Collectors = std::vector<std::shared_ptr<QVGetTicketPeopleModel>>;
    // What the chooser hands back: the marked records of its mode (the
    // other list stays empty).
    struct Chosen {
        Passengers passengers;
        Collectors collectors;
    };

    static std::shared_ptr<QVGeneralPassagerViewController> create();
    std::string className() const override { return "QVGeneralPassagerViewController"; }

    // Set by the opener before the push. Only "1" is the passenger mode: a
    // chooser opened without a mode lists the ticket collectors.
    const std::string& sourceStr() const { return sourceStr_; }
    void setSourceStr(std::string value) { sourceStr_ = std::move(value); }
    const Passengers& selectPassagerArry() const { return selectPassagerArry_; }
    void setSelectPassagerArry(Passengers value) { selectPassagerArry_ = std::move(value); }
    const Collectors& selectGetTicketArry() const { return selectGetTicketArry_; }
    void setSelectGetTicketArry(Collectors value) { selectGetTicketArry_ = std::move(value); }
    const std::function<void(const Chosen&)>& returnSelectPassager() const { return returnSelectPassager_; }
    void setReturnSelectPassager(std::function<void(const Chosen&)> value) { returnSelectPassager_ = std::move(value); }

    bool isPassengerMode() const { return sourceStr_ == kPassengerMode; }
    std::optional<std::string> titleNav() override;
    void viewDidLoad() override;

    // ---- operations ----
    void getShipPassagerRequest();
    void getTicketRequest();
    void addPassager();
    void confirmSelectPassager();

    const Passengers& passagerArry() const { return passagerArry_; }
    const Collectors& getTicketArry() const { return getTicketArry_; }
    const std::shared_ptr<ui::TableView>& passageT() const { return passageT_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

    // ---- table ----
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVGeneralPassagerViewController() = default;
    // Loads the list of the chooser's mode.
    void loadList();
    void openEditor(const std::optional<std::size_t>& row);

    std::string sourceStr_;
    Passengers selectPassagerArry_;
    Collectors selectGetTicketArry_;
    std::function<void(const Chosen&)> returnSelectPassager_;
    std::shared_ptr<ui::TableView> passageT_;
    std::shared_ptr<ui::Button> confirmButton_;
    Passengers passagerArry_;
    Collectors getTicketArry_;
};
