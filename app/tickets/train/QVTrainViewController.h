#pragma once

// The railway query, "铁路票查询", which the ticket hub pushes for "火车票":
// departure and arrival as free text, a day from today to thirty days ahead,
// "查询" pushes the trains. The right bar button pushes the ticket-outlet
// search. The screen itself sends no request. Main thread.

#include <memory>
#include <string>

#include "app/tickets/flight/TicketQueryScreen.h"
#include "platform/ui/textinput/TextField.h"

class QVTrainViewController : public TicketQueryScreen, public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "铁路票查询";
    static constexpr const char* kHistoryKey = "BUSLINERecord";
    static constexpr const char* kNoDeparture = "请输入始发站！";
    static constexpr const char* kNoArrival = "请输入终点站！";
    // The last day offered, in seconds after now.
    static constexpr double kDaysAheadSeconds = 2592000;

    static std::shared_ptr<QVTrainViewController> create();
    std::string className() const override { return "QVTrainViewController"; }

    void searchPlane() override;
    // The right bar button: the ticket outlets.
    void loction();

    std::string departureText() const override { return startCityT_->text(); }
    std::string arrivalText() const override { return endCityT_->text(); }
    const std::shared_ptr<ui::TextField>& startCityT() const { return startCityT_; }
    const std::shared_ptr<ui::TextField>& endCityT() const { return endCityT_; }

protected:
    QVTrainViewController() = default;

    std::string queryTitle() const override { return kTitle; }
    std::string_view historyKey() const override { return kHistoryKey; }
    std::string_view openingDayFormat() const override { return kTurnedDayFormat; }
    void limitDays(ui::DatePicker& picker) const override;
    void createFields(const ui::Rect& departureSlot, const ui::Rect& arrivalSlot) override;
    void setTexts(const std::string& departure, const std::string& arrival) override;
    void resignFields() override;
    std::string rightButtonImage() const override { return "locationTrain"; }
    void rightButtonPressed() override { loction(); }

private:
    std::shared_ptr<ui::TextField> makeField(const ui::Rect& slot, const std::string& name, const std::string& text,
                                             const std::string& placeholder);

    std::shared_ptr<ui::TextField> startCityT_;
    std::shared_ptr<ui::TextField> endCityT_;
};
