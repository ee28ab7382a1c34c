#pragma once

// The two search panes of the bus screen: QVBusLineV finds lines by name or
// number ("/systemapi_v38/transit/line", {"line": text}) and lists them with
// their fares; QVBusStationV finds the lines that serve a stop
// ("/systemapi_v38/transit/site", {"linename": text}) and lists their
// numbers. Both show four usage tips until the field is first edited.
//
// Typing searches by itself: while a pane observes text changes (any text
// field's), each change cancels the pane's pending search and schedules one
// 0.5 s later. The "搜索" button searches at once and leaves a pending one.
// Only the reply to a pane's latest search is shown: a slower reply to an
// earlier text is dropped, so the list always matches what was asked last.
// A failed search keeps the list and shows no message.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/transit/bus/QVBusLineModel.h"
#include "platform/base/Value.h"
#include "platform/ui/textinput/TextField.h"

namespace fnd {
struct Notification;
}
namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
}

namespace transit {
inline constexpr const char* kLineFirstTip = "1、请在输入框输入公交线路名称，如202";
inline constexpr const char* kStationFirstTip = "1、请在输入框输入公交线路名称，如五一广场";
// The four usage tips: the pane's own first one, then the three shared ones.
std::vector<std::string> searchTips(std::string firstTip);
}  // namespace transit

class QVBusSearchPane : public KTBaseRefreshView, public ui::TextFieldDelegate {
public:
    using Result = std::function<void(const QVBusLineModel& line)>;
    static constexpr double kSearchDelay = 0.5;
    static constexpr long kSearchFieldTag = 100;
    static constexpr const char* kPerformTimeSelector = "performTime";

    // True while the table shows the tips, false once it shows results.
    bool busSelectModel() const { return busSelectModel_; }
    const std::vector<std::string>& tipArry() const { return tipArry_; }
    const std::vector<QVBusLineModel>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TextField>& searchTextF() const { return searchTextF_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    // Called with the line of a tapped result row.
    const Result& result() const { return result_; }
    void setResult(Result result) { result_ = std::move(result); }

    // Starts / stops observing every text field's changes.
    void addTextFiledNotification();
    void removeTextFNotification();
    // The search button: ends editing and searches at once.
    void hideTextFKeyBoard();
    // Searches for the field's text.
    void performTime();

    // --- text field ---
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                       const std::string& replacement) override;

    // --- table ---
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVBusSearchPane(const ui::Rect& frame, std::string firstTip);
    void didCreate() override;

    using Reply = std::function<void(std::optional<base::Value> reply)>;
    // Sends the query; `reply` runs on the main queue with the reply, or with
    // nothing when the search failed.
    virtual void sendSearch(const std::string& text, Reply reply) = 0;
    virtual void searchWillStart() {}
    virtual void searchDidEnd() {}
    virtual ui::TableViewCellPtr resultCell(ui::TableView& table, const QVBusLineModel& line) = 0;
    virtual double resultRowHeight() const = 0;
    // A text change while the pane observes: the pane's own handler, which
    // schedules the timed search.
    virtual void textDidChange(const fnd::Notification& notification) = 0;
    // Cancels the pending search and schedules one 0.5 s from now.
    void scheduleSearch();

private:
    void createSearchView();
    void showReply(std::uint64_t search, const std::optional<base::Value>& reply);

    bool busSelectModel_ = true;
    std::vector<std::string> tipArry_;
    std::vector<QVBusLineModel> dataArry_;
    std::shared_ptr<ui::TextField> searchTextF_;
    std::shared_ptr<ui::Button> searchButton_;
    Result result_;
    // Counts the searches sent; a reply is shown only when it answers the last.
    std::uint64_t searchesSent_ = 0;
};

// The line pane, with a progress indicator while a search runs; its return
// key only ends editing.
class QVBusLineV : public QVBusSearchPane {
public:
    // initWithFrame:
    static std::shared_ptr<QVBusLineV> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QVBusLineV> create(const ui::Rect& frame);
    std::string className() const override { return "QVBusLineV"; }

    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The timed search on a text change.
    void lianXiangCiShuRu1(const fnd::Notification& notification);

protected:
    explicit QVBusLineV(const ui::Rect& frame);
    void didCreate() override;
    void sendSearch(const std::string& text, Reply reply) override;
    void searchWillStart() override;
    void searchDidEnd() override;
    ui::TableViewCellPtr resultCell(ui::TableView& table, const QVBusLineModel& line) override;
    double resultRowHeight() const override;
    void textDidChange(const fnd::Notification& notification) override { lianXiangCiShuRu1(notification); }

private:
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};

// The station pane; its return key does nothing.
class QVBusStationV : public QVBusSearchPane {
public:
    // initWithFrame:
    static std::shared_ptr<QVBusStationV> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QVBusStationV> create(const ui::Rect& frame);
    std::string className() const override { return "QVBusStationV"; }
    // The timed search on a text change.
    void lianXiangCiShuRu2(const fnd::Notification& notification);

protected:
    explicit QVBusStationV(const ui::Rect& frame);
    void sendSearch(const std::string& text, Reply reply) override;
    ui::TableViewCellPtr resultCell(ui::TableView& table, const QVBusLineModel& line) override;
    double resultRowHeight() const override;
    void textDidChange(const fnd::Notification& notification) override { lianXiangCiShuRu2(notification); }
};
