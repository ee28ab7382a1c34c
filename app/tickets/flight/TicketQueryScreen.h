#pragma once

// The form the flight query and the railway query share, on grey 235 under
// a theme-blue bar: a white card with the departure and arrival fields (the
// subclass makes them), the swap button between them and the day row; the
// "查询" button; the caption "历史查询"; then, for a signed-in user, the
// history table (the remembered pairs and a last row that clears them or
// says there are none) and for anybody else a prompt that presents the
// sign-in screen. The day panel lies in the key window over everything,
// 0 high while closed; each turn of its picker writes the day at once, so
// "取消" keeps the day turned to. Main thread.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/table/TableView.h"

class TicketQueryScreen : public BaseOfDravinViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
public:
    static constexpr const char* kSearchTitle = "查询";
    static constexpr const char* kLoginPrompt = "登录后可保存查询记录>>";
    static constexpr const char* kClearHistory = "清除历史查询";
    static constexpr const char* kNoHistory = "暂无历史查询记录";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr double kHeaderHeight = 240;
    static constexpr double kHistoryRowHeight = 30;
    // The day the picker turned to, as the form shows it and as it is sent.
    static constexpr std::string_view kTurnedDayFormat = "yyyy年MM月dd日";
    static constexpr std::string_view kSentDayFormat = "yyyy-MM-dd";

    ~TicketQueryScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- actions ----
    // Swaps the two texts.
    void changeDirect();
    // Both fields resign; the day panel opens.
    void startT();
    // "查询" and a tap on a remembered pair.
    virtual void searchPlane() = 0;
    void clearHistory();
    void loginClick();
    // The picker's value change: the day label and selectStr follow.
    void changeDate();
    void sureBtnClick() { hidenView(); }
    void cancelBtnClick() { hidenView(); }
    void hidenView();

    // ---- state ----
    const std::string& selectStr() const { return selectStr_; }
    void setSelectStr(std::string day) { selectStr_ = std::move(day); }
    // The entries on screen; the table shows them at its next reload, the
    // stored history is not touched.
    const std::vector<std::string>& historyRecordArry() const { return historyRecordArry_; }
    void setHistoryRecordArry(std::vector<std::string> entries) { historyRecordArry_ = std::move(entries); }
    // The departure and arrival texts as typed.
    virtual std::string departureText() const = 0;
    virtual std::string arrivalText() const = 0;

    // ---- views ----
    const std::shared_ptr<ui::View>& headerV() const { return headerV_; }
    const std::shared_ptr<ui::Label>& startContentTimeL() const { return startContentTimeL_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& directButton() const { return directButton_; }
    const std::shared_ptr<ui::Button>& dayButton() const { return dayButton_; }
    // The history table: nothing while no user is signed in.
    const std::shared_ptr<ui::TableView>& planeT() const { return planeT_; }
    const std::shared_ptr<ui::View>& loginV() const { return loginV_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    // The panel's dimmed area, whose tap closes it.
    const std::shared_ptr<ui::Button>& alphaView() const { return alphaView_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }

    // ---- history table ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    static bool isSignedIn();

protected:
    using BaseOfDravinViewController::BaseOfDravinViewController;

    // ---- what the two queries tell apart ----
    virtual std::string queryTitle() const = 0;
    virtual std::string_view historyKey() const = 0;
    // The day label's text on opening.
    virtual std::string_view openingDayFormat() const = 0;
    // The days the picker offers.
    virtual void limitDays(ui::DatePicker& picker) const = 0;
    // Makes the two fields and adds them; the frames are the field slots
    // under the captions, in the screen's view.
    virtual void createFields(const ui::Rect& departureSlot, const ui::Rect& arrivalSlot) = 0;
    virtual void setTexts(const std::string& departure, const std::string& arrival) = 0;
    virtual void resignFields() = 0;
    // Runs as the view loads, after the background and before the bar.
    virtual void startObserving() {}
    // The right bar button's picture and action.
    virtual std::string rightButtonImage() const = 0;
    virtual void rightButtonPressed() = 0;

    // Both texts filled and a user signed in: the pair goes first in the
    // stored history and in historyRecordArry (true). Otherwise nothing
    // changes (false). The screen reloads its table as its search says.
    bool recordSearch();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);

    std::string selectStr_;
    std::vector<std::string> historyRecordArry_;

private:
    void createHeaderV();
    void createCard(double width);
    void createDatePanel();
    void buildDatePanel();
    void showHistoryOrLogin();
    void createLoginV();
    void createPlaneQT();
    ui::TableViewCellPtr lastRow(ui::TableView& table, double width);
    double headerBottom() const;

    std::shared_ptr<ui::View> headerV_;
    std::shared_ptr<ui::Label> startContentTimeL_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> directButton_;
    std::shared_ptr<ui::Button> dayButton_;
    std::shared_ptr<ui::TableView> planeT_;
    std::shared_ptr<ui::View> loginV_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Button> alphaView_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> sureButton_;
};
