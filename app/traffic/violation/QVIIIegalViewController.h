#pragma once

// The violation query form, "违法查询": the user picks the province and city
// of the vehicle, completes the plate (province character, letter, the
// rest) and types the frame and engine numbers; the form asks the data
// service and pushes the results. The city list comes from the same
// service when the form opens and picks the service city by default.
// Under the form a signed-in user sees the plates queried on this device
// (newest first, at most six); anybody else sees a prompt that presents the
// sign-in screen. Choosing a province keeps the chosen city until one of
// its cities is picked. The home page presents the form as the root of a
// navigation controller with a hidden bar; back (tag 1) dismisses that.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/widgets/DropDownV.h"
#include "app/traffic/violation/QVIIIegalRecords.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

class QVIIIegalViewController : public BaseOfBelvoViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "违法查询";
    static constexpr const char* kLoading = "努力加载...";
    static constexpr const char* kNoCity = "城市为空";
    static constexpr const char* kNoEngineNumber = "发动机号不能为空";
    static constexpr const char* kNoPlate = "车牌号不能为空";
    static constexpr const char* kNoFrameNumber = "车架号不能为空";
    static constexpr const char* kLoginPrompt = "登录后可保存查询记录>>";
    static constexpr const char* kClearHistory = "清除历史查询";
    static constexpr const char* kNoHistory = "暂无历史查询记录";
    static constexpr double kPanelHeight = 315;
    static constexpr double kHistoryRowHeight = 30;

    static std::shared_ptr<QVIIIegalViewController> create();
    std::string className() const override { return "QVIIIegalViewController"; }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The query button's action: the checks, the history, the request.
    void searchRequest();
    void loginClick();
    void clearHistory();

    const std::vector<std::shared_ptr<QVIIIegalProvinceModel>>& proviceArry() const { return proviceArry_; }
    // The chosen city, a record of proviceArry (held there, not here).
    std::shared_ptr<QVIIIegalCityModel> selectCityModel() const { return selectCityModel_.lock(); }
    const std::string& typeStr() const { return typeStr_; }
    const std::vector<std::string>& historyRecordArry() const { return historyRecordArry_; }
    const std::shared_ptr<DropDownV>& provinceV() const { return provinceV_; }
    const std::shared_ptr<DropDownV>& cityV() const { return cityV_; }
    const std::shared_ptr<DropDownV>& provinceJV() const { return provinceJV_; }
    const std::shared_ptr<DropDownV>& provinceZV() const { return provinceZV_; }
    const std::shared_ptr<ui::TextField>& carNumberT() const { return carNumberT_; }
    const std::shared_ptr<ui::TextField>& carFrameNoT() const { return carFrameNoT_; }
    const std::shared_ptr<ui::TextField>& egineNumberT() const { return egineNumberT_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    // The history table and the login prompt; nothing until first needed.
    const std::shared_ptr<ui::TableView>& IIIegalT() const { return IIIegalT_; }
    const std::shared_ptr<ui::View>& loginV() const { return loginV_; }
    // The progress indicator ("努力加载..."), over the whole screen.
    const std::shared_ptr<sdk::ProgressHUD>& requestProgress() const { return requestProgress_; }

    // History table.
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The form panel.
    const std::shared_ptr<ui::View>& mainBackV() const { return mainBackV_; }

protected:
    QVIIIegalViewController() = default;

private:
    void initNav();
    void createMianV();
    void createDropDowns(const std::shared_ptr<ui::View>& area, double width);
    void createTextFields(const std::shared_ptr<ui::View>& area, double width);
    std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const char* name, const char* placeholder);
    void showHistoryOrLogin();
    // Puts a panel on the screen under the progress indicator.
    void addUnderProgress(const std::shared_ptr<ui::View>& panel);
    // Build the login prompt or the history table directly under `panel`.
    void createLoginV(const std::shared_ptr<ui::View>& panel);
    void createIIIegalT(const std::shared_ptr<ui::View>& panel);

    void getIIIegalAllProvinceRequest();
    void didChooseProvince(const base::Value& row);
    void didChooseCity(const base::Value& row);
    // The first of the checks before editing ends that the form fails, or
    // "" when they pass.
    std::string refusal() const;
    void sendQuery(const QVIIIegalCityModel& city, const std::string& hphm);
    void showResults(const base::Value& result, const std::string& hphm);
    void hideProgress();
    // The signed-in user's id, or "" when nobody is signed in.
    static std::string signedInUserId();

    std::shared_ptr<ui::View> loginV_;
    std::shared_ptr<ui::TableView> IIIegalT_;
    std::shared_ptr<ui::TextField> egineNumberT_;
    std::shared_ptr<ui::TextField> carNumberT_;
    std::vector<std::shared_ptr<QVIIIegalProvinceModel>> proviceArry_;
    std::shared_ptr<ui::View> mainBackV_;
    std::weak_ptr<QVIIIegalCityModel> selectCityModel_;
    std::string typeStr_;
    std::shared_ptr<DropDownV> provinceV_;
    std::shared_ptr<DropDownV> cityV_;
    std::shared_ptr<DropDownV> provinceJV_;
    std::shared_ptr<DropDownV> provinceZV_;
    std::shared_ptr<ui::TextField> carFrameNoT_;
    std::shared_ptr<sdk::ProgressHUD> requestProgress_;
    std::shared_ptr<ui::Button> searchButton_;
    std::vector<std::string> historyRecordArry_;
    // The province whose cities the city list shows (an index into
    // proviceArry_), or -1 before any.
    long shownProvince_ = -1;
};
