#pragma once

// A transfer-stop pane: a start and a destination field beside a bus
// picture, and a search button. Nothing fills its results and it sends no
// request: the button ends editing and switches to results mode, which
// lists the lines dataArry holds (empty unless a host fills it) as blank
// stop rows. It starts with the line pane's tips. No screen shows it yet.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/transit/bus/QVBusLineModel.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
}

class QVBusTransferStopV : public KTBaseRefreshView, public ui::TextFieldDelegate {
public:
    using Result = std::function<void(const QVBusLineModel& line)>;
    static constexpr long kStartFieldTag = 100;
    static constexpr long kEndFieldTag = 101;

    // initWithFrame:
    static std::shared_ptr<QVBusTransferStopV> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QVBusTransferStopV> create(const ui::Rect& frame);
    std::string className() const override { return "QVBusTransferStopV"; }

    bool busSelectModel() const { return busSelectModel_; }
    const std::vector<std::string>& tipArry() const { return tipArry_; }
    const std::vector<QVBusLineModel>& dataArry() const { return dataArry_; }
    // For a host that fills the results.
    std::vector<QVBusLineModel>& dataArry() { return dataArry_; }
    const std::shared_ptr<ui::TextField>& startPosiztionT() const { return startPosiztionT_; }
    const std::shared_ptr<ui::TextField>& endPosiztionT() const { return endPosiztionT_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    // Called with the line of a tapped result row.
    const Result& result() const { return result_; }
    void setResult(Result result) { result_ = std::move(result); }

    // The search button: ends editing of both fields and shows the results.
    void hideTextFKeyBoard();

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit QVBusTransferStopV(const ui::Rect& frame);
    void didCreate() override;

private:
    void createSearchView();
    std::shared_ptr<ui::TextField> placeField(const ui::Rect& frame, const char* placeholder, long tag);

    bool busSelectModel_ = true;
    std::vector<std::string> tipArry_;
    std::vector<QVBusLineModel> dataArry_;
    std::shared_ptr<ui::TextField> startPosiztionT_;
    std::shared_ptr<ui::TextField> endPosiztionT_;
    std::shared_ptr<ui::Button> searchButton_;
    Result result_;
};
