#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace ui {
class ViewController;
}

// The one dispatcher every entry into a feature goes through: module
// records (home tiles, the second page, the start-up advert, web links),
// advert records (home advert blocks, the bridge's "ad" action) and the
// news section. Before opening it reports module clicks to the server and
// the named analytics events.
//
// Feature screens come from the kit's screen table by class name; the
// values the screen is set up with go to its maker as the property
// dictionary, under the names of their setters:
//   LMMallWebView, QVYingYongViewController, MutableOprationWebViewController
//                                  "requestUrl"
//   PublicWebViewController        "navType" (1), "requestUrl"
//   NewLoginViewController         "backType" (0)
//   ScanBarCodeController          "showScanView" (true)
//   NewsDetailViewController       "news": {"newsId", "title", "link"}, already
//                                  marked read; the maker loads it
//   VideoNewsDetailViewController  "currentVideoNews": {"newsId", "title", "link"};
//                                  the maker shows it
//   SubjectListViewController      "subject": {"subjectId", "title", "link"};
//                                  the maker loads its list
//   ImageGelleryController         "imageNews": {"newsId", "title", "link"}
//   QVLiveDetailViewController     "program": {"programId", "programScheduleId"},
//                                  "detailType" (3)
//   Disclose_ListDetailViewController "discloseId"
// A class without a maker opens the placeholder naming it, in the same form.
//
// Main thread only.
class HomePushModel {
public:
    // How a screen is shown over the presenter.
    enum class Form {
        // N: the root of a new navigation controller whose bar is hidden,
        // presented modally, animated.
        InNavigation,
        // D: the screen itself presented modally, animated.
        Direct,
    };
    // How form N hides the new navigation controller's bar.
    enum class BarHiding {
        // The navigation controller hides its bar.
        ByController,
        // The bar view itself is hidden; the controller still counts its bar
        // as shown.
        ByBarView,
    };
    // The extra bar styling of a row.
    enum class BarStyle { None, Disclose, WeiboQuan, Weibo };

    struct AnalyticsEvent {
        std::string_view event;
        std::string_view label;
        std::string_view category;
    };

    // One row of the module-code table.
    struct ModuleRow {
        std::string_view code;
        std::optional<AnalyticsEvent> event;
        std::string_view className;
        Form form;
        BarHiding barHiding;
        BarStyle barStyle;
    };

    static constexpr std::string_view kStatisticPath = "/systemapi_v38/stat/module";
    static constexpr std::string_view kSpeechTimeout = "20000";
    static constexpr const char* kCameraAlertTitle = "提示";
    static constexpr const char* kCameraAlertMessage = "请到设置开启允许访问相机";
    static constexpr const char* kCameraAlertButton = "确定";

    // The module-code table, in the order codes are looked up.
    static const std::vector<ModuleRow>& moduleTable();
    // The row of a code; nothing for a code not in the table.
    static const ModuleRow* moduleRow(std::string_view code);

    // A module record ("opentype", "openlink", "id"): opentype 1 opens the
    // link (two characters or more) in the hybrid web container, opentype 0
    // the module the link names; a record with an "id" is reported first.
    static void pushNextControllerWithDic(const base::Dictionary& record,
                                          const std::shared_ptr<ui::ViewController>& presenter);
    // An advert record: its "link_data" ("module", "action", "parma",
    // "weburl") opens a detail screen or a module.
    static void pushAdControllerWithDic(const base::Dictionary& record,
                                        const std::shared_ptr<ui::ViewController>& presenter);
    // The advert number of a module text: the first prefix it begins with
    // (1 "news" … 19 "yingyong"), else 0.
    static int getAdPushNum(std::string_view module);
    // 2 for the action "detail", 1 for any other.
    static int getAdPushDetailNum(std::string_view action, int advertNumber);
    // The news section's tabs (the "more news" button).
    static void pushNewsControllerWithSuper(const std::shared_ptr<ui::ViewController>& presenter);
    // The camera check before the code scanner: asks while undetermined,
    // opens the scanner when allowed, tells the user where to allow it when
    // denied, and does nothing when restricted.
    static void checkerXiangji_Controller(const std::shared_ptr<ui::ViewController>& presenter);
    // The image as the background of every navigation bar made from now on.
    static void customNavigationBackground(const std::string& imageName);
    // Sets up the speech SDK the smart-traffic module reads reports with:
    // its log in the caches folder, initialised with the application's
    // speech id (a setting) and the timeout.
    static void prepareSpeech();

    // Presents `screen` over `presenter` as the root of a new navigation
    // controller whose bar is hidden as asked, animated; returns it.
    static std::shared_ptr<ui::ViewController> presentInNavigation(
        const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<ui::ViewController>& presenter,
        BarHiding barHiding = BarHiding::ByController);

    // A name opened over the presenter as the snapshot mode's --open does:
    // a module code is dispatched as a tile tap, any other name is a class
    // of the screen table, made with the properties and presented in form N.
    static void openNamed(std::string_view name, const std::shared_ptr<ui::ViewController>& presenter,
                          const base::Dictionary& properties = {});

    // The addresses the dispatcher builds.
    // The application market: the new host's "/appmarket/main/index" with
    // the user, the device, its sign and the city's default position.
    static std::string marketAddress();
    // The mall's entry page with the signed "code=" login.
    static std::string mallAddress();
    // The content platform's gas payment page for the signed-in user name.
    static std::string gasAddress();
    // The mall's entry page ("/mobile/index.php" on the mall host).
    static std::string mallEntryAddress();

private:
    static void openModule(std::string_view code, const std::shared_ptr<ui::ViewController>& presenter);
    static void openRow(const ModuleRow& row, base::Dictionary properties,
                        const std::shared_ptr<ui::ViewController>& presenter);
    static void reportClick(const base::Value& moduleId);
};
