#pragma once

// The one abuse-report screen: a screen that shows a reportable thing (a
// comment or reply, a tip-off, a road report, a community entry) presents it
// with the thing's id and module code; the user ticks one of five
// categories and sends. The report is a GET of the old host's
// "/main/startup/report" through the request engine with "id", "module" and
// "report_tagid" (the chosen row + 1).
//
// The send button is off until a category is chosen and stays on after it,
// so every press sends again. A success shows the "提示" alert whose "确定"
// leaves the screen; a failure (or a reply that is no dictionary) shows
// "举报失败，请稍候重试！" and keeps the choice. A report without an id
// sends nothing and says it failed. Main thread only; a reply after the
// screen has gone is dropped.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/table/TableView.h"

class QVTitleBarView;

class QVJubaoViewController : public kit::BaseScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "举报";
    static constexpr const char* kSuccessTitle = "提示";
    static constexpr const char* kSuccessMessage = "举报成功，我们会在24小时内审核，感谢您的支持！";
    static constexpr const char* kFailureToast = "举报失败，请稍候重试！";
    static constexpr double kPictureHeight = 156;
    static constexpr double kRowHeight = 44;
    using CategoryNames = std::array<const char*, 5>;
    // The five categories in row order; row + 1 is the "report_tagid".
    static constexpr CategoryNames kCategoryNames{"色情", "骚扰", "广告", "反动", "其他"};

    static std::shared_ptr<QVJubaoViewController> create();
    std::string className() const override { return "QVJubaoViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::optional<std::string>& ID() const { return id_; }
    void setID(std::optional<std::string> id) { id_ = std::move(id); }
    std::int64_t commentModule() const { return commentModule_; }
    void setCommentModule(std::int64_t module) { commentModule_ = module; }
    // The report is sent only while the source is 0.
    std::int64_t commentSource() const { return commentSource_; }
    void setCommentSource(std::int64_t source) { commentSource_ = source; }
    // The chosen row + 1; 0 until a row is chosen.
    std::int64_t jubaoType() const { return jubaoType_; }
    // The names the rows show, filled with the five categories when the view
    // loads.
    const std::vector<std::string>& jubaoTypeNames() const { return jubaoTypeNames_; }
    void setJubaoTypeNames(std::vector<std::string> names) { jubaoTypeNames_ = std::move(names); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The send button's action.
    void sendJubao(ui::Button& sender);
    // Pops the screen when it was pushed onto a stack, else dismisses it
    // (animated either way).
    void backBtnClicked(ui::Button& sender);
    void leave();

    const std::shared_ptr<QVTitleBarView>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(kCategoryNames.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVJubaoViewController() : kit::BaseScreen(std::string()) {}

private:
    void reportSucceeded();
    static void reportFailed();

    std::optional<std::string> id_;
    std::int64_t commentModule_ = 0;
    std::int64_t commentSource_ = 0;
    std::int64_t jubaoType_ = 0;
    std::vector<std::string> jubaoTypeNames_;
    std::shared_ptr<QVTitleBarView> titleBar_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::TableView> tableView_;
};

// Leaves a screen the way it came: pops it when a navigation stack holds it
// above its root, else dismisses it (or the stack it is the root of).
void leavePushedOrPresented(ui::ViewController& screen);
