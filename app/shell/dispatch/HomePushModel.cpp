/*
 * Opens the screen that a module record or an advert names. A record's "opentype" decides: 1 shows
 * "openlink" as a web page, 0 looks it up as a code in moduleTable(). openModule then reports the
 * row's event, adds the properties that some codes need and passes the row to openRow, which makes
 * and presents the screen. An advert is first turned into a number by its prefix; it then builds a
 * detail screen itself or becomes a module record and takes the same path. The address functions
 * at the end supply the web pages' addresses from the current user and the server settings.
 */
#include "app/shell/dispatch/HomePushModel.h"

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/shell/web/WebSignIn.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/CaptureDevice.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"

using home_records::textOf;

namespace {

using Form = HomePushModel::Form;
using BarHiding = HomePushModel::BarHiding;
using BarStyle = HomePushModel::BarStyle;
using Event = HomePushModel::AnalyticsEvent;

constexpr std::string_view kHome = "首页";
constexpr std::string_view kMoreModules = "更多功能";
constexpr std::string_view kList = "列表";

// The advert prefixes, numbered from 1 in this order.
constexpr std::string_view kAdvertPrefixes[] = {
    "news",    "video",   "imgnews", "topic", "vote",   "live",    "disclose", "traffic", "violate", "coach",
    "webview", "health",  "plus",    "zhjt",  "gas",    "numbers", "huodong",  "ditie",   "yingyong",
};

// Each value is the position, counted from 1, of its prefix in kAdvertPrefixes. The two lists must
// change together: "vote" is fifth in both and gives kVote = 5, and an entry added to only one of
// them would shift all the later adverts to wrong screens.
enum AdvertNumber : int {
    kNoAdvert = 0, kNews, kVideo, kImageNews, kTopic, kVote, kLive, kDisclose, kTraffic, kViolate, kCoach,
    kWebView, kHealth, kPlus, kZhjt, kGas, kNumbers, kHuodong, kDitie, kYingyong,
};

// The number getAdPushDetailNum gives for the action "detail"; any other action gives 1 and counts
// as a list.
constexpr int kDetailAction = 2;

// The signed-in user's id and name as the addresses use them: "0" and ""
// without a usable one.
struct UserTexts {
    std::string uid = "0";
    std::string name;
};

// "(null)" is what Foundation's formatting prints for a missing object. Stored as text it would
// look like a real id or name, so it counts as absent.
bool usable(const std::string& text) { return !text.empty() && text != "(null)"; }

UserTexts userTexts() {
    UserTexts texts;
    auto user = InforResource::getPersonalInfo();
    if (!user) return texts;
    // The two fields are checked separately: a user with id "(null)" and name "abc" yields "0" and
    // "abc".
    if (usable(user->userId)) texts.uid = user->userId;
    if (user->username && usable(*user->username)) texts.name = *user->username;
    return texts;
}

bool isSignedIn() {
    auto user = InforResource::getPersonalInfo();
    return user && user->hasUsableUserId();
}

// Decides two things: whether a bar gets a tint or a background image, and whether "qrcode" checks
// the camera permission before it opens.
bool isSystemSevenOrLater() { return Utility::iosVersion() >= 7.0f; }

// A module record naming a code, as the advert dispatch builds it (no "id",
// so no click is reported).
base::Dictionary moduleRecord(std::string_view code) {
    return base::Dictionary{{"opentype", "0"}, {"openlink", std::string(code)}};
}

// The item of an advert's "parma" under the names a detail screen's maker reads.
base::Dictionary itemOf(const base::Dictionary& parma, const char* idName) {
    // The id's key varies with the screen: the news, video and picture screens read "newsId", the
    // topic screen reads "subjectId".
    return base::Dictionary{{idName, textOf(parma, "id")}, {"title", textOf(parma, "title")},
                            {"link", textOf(parma, "link")}};
}

// The advertised news item counts as read once its detail opens.
void markNewsRead(const base::Dictionary& parma) {
    auto news = News::create();
    news->newsId = textOf(parma, "id");
    news->title = textOf(parma, "title");
    news->link = textOf(parma, "link");
    news->addToRead();
}

// Presents the screen bare, with no navigation controller around it. If either pointer is null,
// nothing happens.
void presentDirect(const std::shared_ptr<ui::ViewController>& screen,
                   const std::shared_ptr<ui::ViewController>& presenter) {
    if (screen && presenter) presenter->presentViewController(screen, ui::Animated::Yes);
}

// The speech SDK as the smart-traffic screens need it: every log to the
// caches folder, and the utility made with the application id.
// The bar styling of "disclose", "weiboquan" and "weibo", bars hidden or not.
void styleBar(BarStyle style, ui::NavigationController& navigation) {
    if (style == BarStyle::None) return;
    // Before iOS 7 a bar has no bar tint, so a background image does the styling. On 6.1 the Weibo
    // style sets "Public-NarBar-Image.png", while below 5.0 only the Disclose style sets an image.
    if (!isSystemSevenOrLater()) {
        if (style == BarStyle::Disclose) {
            HomePushModel::customNavigationBackground("Public_navDetail_Image.png");
        } else if (Utility::iosVersion() >= 5.0f) {
            HomePushModel::customNavigationBackground("Public-NarBar-Image.png");
        }
        return;
    }
    // From iOS 7 on, only WeiboQuan gets the blue; Disclose and Weibo share the light grey.
    const ui::Color tint = style == BarStyle::WeiboQuan ? ui::Color::rgb255(88, 120, 201) : ui::Color::grey255(248);
    navigation.navigationBar()->setBarTintColor(tint);
}

}  // namespace

// ---- the module table ----

const std::vector<HomePushModel::ModuleRow>& HomePushModel::moduleTable() {
    // Built once and never deleted, so the row pointers that moduleRow returns stay valid until
    // the process ends. A row with std::nullopt reports no event. "weiboquan" and "weibo" open the
    // same screen and differ only in their event and bar style.
    static const auto* table = new std::vector<ModuleRow>{
        {"news", Event{"新闻资讯", kHome, ""}, "QVInfor_MainTabBarController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"live", Event{"直播", kHome, ""}, "PZLiveMainViewController", Form::InNavigation, BarHiding::ByBarView, BarStyle::None},
        {"dianbo", Event{"点播", kHome, ""}, "DianBoMainViewController", Form::InNavigation, BarHiding::ByBarView, BarStyle::None},
        {"zhjt", Event{"路况", kMoreModules, ""}, "TrafficTabBarViewController", Form::InNavigation, BarHiding::ByBarView, BarStyle::None},
        {"shop", Event{"来此购", kHome, ""}, "LMMallWebView", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"plus", Event{"公共事务", kHome, ""}, "QVPublicCauseViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"cate", std::nullopt, "QVCateVC", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"fuelGas", std::nullopt, "PublicWebViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"huodong", std::nullopt, "SubjectNewsViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"ditie", Event{"地铁", kMoreModules, ""}, "QVSubWayViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"yingyong", Event{"应用市场", kHome, kList}, "QVYingYongViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"movie", std::nullopt, "QVFilmViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"disclose", Event{"手机爆料", kHome, ""}, "DiscloseMainViewController", Form::InNavigation, BarHiding::ByController, BarStyle::Disclose},
        {"game", std::nullopt, "GameCenterWebViewController", Form::Direct, BarHiding::ByController, BarStyle::None},
        {"traffic", Event{"公交", kMoreModules, ""}, "QVBusViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"violate", Event{"违章查询", kHome, ""}, "QVIIIegalViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"coach", Event{"票务购票", kHome, ""}, "QVTicketHomeViewController", Form::InNavigation, BarHiding::ByBarView, BarStyle::None},
        {"weather", Event{"天气查询", kHome, ""}, "WeatherMainViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"weiboquan", Event{"微博圈", kMoreModules, ""}, "WeiBoQuanViewController", Form::InNavigation, BarHiding::ByController, BarStyle::WeiboQuan},
        {"numbers", std::nullopt, "QDRNumMainViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"vote", std::nullopt, "VoteidViewController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"qrcode", std::nullopt, "ScanBarCodeController", Form::InNavigation, BarHiding::ByController, BarStyle::None},
        {"health", std::nullopt, "MutableOprationWebViewController", Form::Direct, BarHiding::ByController, BarStyle::None},
        {"weibo", Event{"微博圈", kHome, kList}, "WeiBoQuanViewController", Form::InNavigation, BarHiding::ByController, BarStyle::Weibo},
    };
    return *table;
}

const HomePushModel::ModuleRow* HomePushModel::moduleRow(std::string_view code) {
    // The code must match exactly, unlike the advert modules, which match by prefix: "fuelGas"
    // finds its row, "gas" finds none. An unknown code gives null, and openModule then does
    // nothing.
    for (const auto& row : moduleTable()) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// ---- module dispatch ----

void HomePushModel::pushNextControllerWithDic(const base::Dictionary& record,
                                              const std::shared_ptr<ui::ViewController>& presenter) {
    // The whole integer: a number past 32 bits names no open type rather
    // than wrapping onto 0 or 1.
    const base::Value* openType = record.find("opentype");
    // A record without "opentype" counts as type 0, so its link is read as a module code.
    const std::int64_t type = openType ? openType->integerValue() : 0;
    const std::string link = textOf(record, "openlink");
    // Reported before the type is looked at, so a tap counts even when the record then opens
    // nothing.
    if (const base::Value* moduleId = record.find("id")) reportClick(*moduleId);

    if (type == 1) {
        // A link of fewer than two UTF-16 units, such as "" or "#", is taken as no link.
        if (base::text::utf16Length(link) < 2 || !presenter) return;
        auto page = QVNewWebViewController::create();
        page->setRequestUrl(link);
        presentDirect(page, presenter);
    } else if (type == 0) {
        // Any type other than 0 and 1 falls through both branches and opens nothing.
        openModule(link, presenter);
    }
}

void HomePushModel::reportClick(const base::Value& moduleId) {
    const ui::Device& device = ui::Device::currentDevice();
    const base::Dictionary parameters{{"module", moduleId}, {"os", device.systemVersion()},
                                      {"device", device.model()}};
    // Both callbacks are null, so neither the answer nor a failure reaches this class, and opening
    // the module doesn't wait for it.
    QVHTTPDomain_New::POST(kStatisticPath, &parameters, nullptr, nullptr);
}

// Called on each opening of "zhjt", before its screen is made. The log level and folder are set
// ahead of createUtility, and the application id comes from the server settings.
void HomePushModel::prepareSpeech() {
    sdk::SpeechSetting::setLogFile(sdk::SpeechLogLevel::All);
    sdk::SpeechSetting::showLogcat(true);
    sdk::SpeechSetting::setLogFilePath(fnd::cachesDirectory());
    sdk::SpeechUtility::createUtility(base::format("appid=%@,timeout=%@",
                                                   ServerSettings::value(ServerSettings::kSpeechAppId),
                                                   std::string(kSpeechTimeout)));
}

void HomePushModel::openModule(std::string_view code, const std::shared_ptr<ui::ViewController>& presenter) {
    const ModuleRow* row = moduleRow(code);
    if (!row) return;
    // The event goes out before the code is examined, so "fuelGas"-style detours and a refused
    // camera don't affect it. A code with no branch below ends at the last line and opens its row
    // without extra properties; "zhjt" also gets there, after its speech setup.
    if (row->event) sdk::EventAnalytics::event(std::string(row->event->event), std::string(row->event->label),
                                               std::string(row->event->category));
    if (code == "zhjt") {
        prepareSpeech();
    } else if (code == "shop") {
        openRow(*row, base::Dictionary{{"requestUrl", mallAddress()}}, presenter);
        return;
    } else if (code == "fuelGas") {
        if (!isSignedIn()) {
            // Works on a copy because the table row is shared by all later openings. Only the
            // class name changes, so the login screen is presented with the form and bar settings
            // of the "fuelGas" row. The gas page doesn't follow by itself from here.
            ModuleRow login = *row;
            login.className = "NewLoginViewController";
            openRow(login, base::Dictionary{{"backType", std::int64_t{0}}}, presenter);
            return;
        }
        // Reached only by a signed-in user, which gasAddress relies on, as it makes no such check
        // itself.
        openRow(*row, base::Dictionary{{"navType", std::int64_t{1}}, {"requestUrl", gasAddress()}}, presenter);
        return;
    } else if (code == "yingyong") {
        openRow(*row, base::Dictionary{{"requestUrl", marketAddress()}}, presenter);
        return;
    } else if (code == "qrcode") {
        // From iOS 7 on the permission check decides whether the scanner opens; on older systems
        // it opens at once. Both ways pass the same "showScanView" property.
        if (isSystemSevenOrLater()) {
            checkerXiangji_Controller(presenter);
            return;
        }
        openRow(*row, base::Dictionary{{"showScanView", true}}, presenter);
        return;
    } else if (code == "health") {
        openRow(*row, base::Dictionary{{"requestUrl", ServerSettings::value(ServerSettings::kHealthHost) + "/"}},
                presenter);
        return;
    }
    openRow(*row, {}, presenter);
}

void HomePushModel::openRow(const ModuleRow& row, base::Dictionary properties,
                            const std::shared_ptr<ui::ViewController>& presenter) {
    // Tested before the screen is made, so a null presenter costs no screen.
    if (!presenter) return;
    auto screen = ScreenTable::makeScreen(row.className, properties);
    // A Direct row has no navigation bar of its own, so its bar hiding and bar style are not used.
    if (row.form == Form::Direct) {
        presentDirect(screen, presenter);
        return;
    }
    // The cast is unchecked: it holds only while kit::presentInNavigation returns the navigation
    // controller it wrapped around the screen. The null test covers the case where nothing was
    // presented.
    auto navigation = std::static_pointer_cast<ui::NavigationController>(
        presentInNavigation(screen, presenter, row.barHiding));
    if (navigation) styleBar(row.barStyle, *navigation);
}

std::shared_ptr<ui::ViewController> HomePushModel::presentInNavigation(
    const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<ui::ViewController>& presenter,
    BarHiding barHiding) {
    // Translates the table's own enum into the one of the kit; whatever is not ByBarView becomes
    // ByController.
    return kit::presentInNavigation(screen, presenter,
                                    barHiding == BarHiding::ByBarView ? kit::HiddenBar::ByBarView
                                                                      : kit::HiddenBar::ByController);
}

void HomePushModel::pushNewsControllerWithSuper(const std::shared_ptr<ui::ViewController>& presenter) {
    // Sends the same event as the "news" row of the table, since this path goes around openModule
    // and would otherwise report nothing.
    sdk::EventAnalytics::event("新闻资讯", std::string(kHome), "");
    presentInNavigation(ScreenTable::makeScreen("QVInfor_MainTabBarController"), presenter);
}

void HomePushModel::openNamed(std::string_view name, const std::shared_ptr<ui::ViewController>& presenter,
                              const base::Dictionary& properties) {
    // A module code takes precedence over a class name. The module path then builds its own
    // properties, and the ones passed in are not used. Any other name is taken as a screen class
    // and presented inside a navigation controller.
    if (moduleRow(name)) {
        pushNextControllerWithDic(moduleRecord(name), presenter);
        return;
    }
    presentInNavigation(ScreenTable::makeScreen(name, properties), presenter);
}

// ---- the camera check and the bars ----

void HomePushModel::checkerXiangji_Controller(const std::shared_ptr<ui::ViewController>& presenter) {
    // Only Authorized opens the scanner. Denied shows an alert, while Restricted opens nothing and
    // shows nothing.
    switch (media::CaptureDevice::authorizationStatusForMediaType(media::kMediaTypeVideo)) {
        case media::AuthorizationStatus::NotDetermined:
            // The answer is not waited for: the user taps the module again.
            media::CaptureDevice::requestAccessForMediaType(media::kMediaTypeVideo, [](bool) {});
            break;
        case media::AuthorizationStatus::Authorized:
            // The row is looked up again because this method gets only the presenter, not the row
            // that openModule had found.
            if (const ModuleRow* row = moduleRow("qrcode")) {
                openRow(*row, base::Dictionary{{"showScanView", true}}, presenter);
            }
            break;
        case media::AuthorizationStatus::Denied:
            ui::AlertView::create(kCameraAlertTitle, kCameraAlertMessage, {}, kCameraAlertButton)->show();
            break;
        case media::AuthorizationStatus::Restricted:
            break;
    }
}

void HomePushModel::customNavigationBackground(const std::string& imageName) {
    // Changes the appearance shared by navigation bars, not one given bar, so the image isn't
    // limited to the screen being opened.
    ui::NavigationBar::appearance().backgroundImage = ui::Image::imageNamed(imageName);
}

// ---- advert dispatch ----

int HomePushModel::getAdPushNum(std::string_view module) {
    // Counts along the prefixes and returns the first match, so text after the prefix is ignored:
    // "topic_12" passes three entries and returns 4, which is kTopic. An empty or unknown module
    // returns kNoAdvert.
    int number = 1;
    for (std::string_view prefix : kAdvertPrefixes) {
        if (base::text::hasPrefix(module, prefix)) return number;
        ++number;
    }
    return kNoAdvert;
}

// Needs the exact word "detail"; an empty action gives 1. The second argument has no influence.
int HomePushModel::getAdPushDetailNum(std::string_view action, int) { return action == "detail" ? kDetailAction : 1; }

void HomePushModel::pushAdControllerWithDic(const base::Dictionary& record,
                                            const std::shared_ptr<ui::ViewController>& presenter) {
    const base::Dictionary* linkData = record.findDictionary("link_data");
    // An advert with missing or empty "link_data" opens nothing.
    if (!linkData || linkData->empty()) return;
    const int number = getAdPushNum(textOf(*linkData, "module"));
    const bool detail = getAdPushDetailNum(textOf(*linkData, "action"), number) == kDetailAction;
    const base::Dictionary* found = linkData->findDictionary("parma");
    // A missing "parma" becomes an empty dictionary, so the cases below can read from it without a
    // null check.
    const base::Dictionary parma = found ? *found : base::Dictionary();

    // Opens a module's list. The jump type is stored first, because the dispatch makes and
    // presents the screen within the same call and a later store would come after that.
    auto listOf = [&](std::int64_t jumpType, std::string_view code) {
        HomeAdJumpSingleton::getInstance().setCurrentJumpType(jumpType);
        pushNextControllerWithDic(moduleRecord(code), presenter);
    };
    // Opens a module and leaves the stored jump type as the last list advert set it.
    auto module = [&](std::string_view code) { pushNextControllerWithDic(moduleRecord(code), presenter); };

    switch (number) {
        case kNews:
            if (!detail) return listOf(0, "news");
            // Only a plain news detail is marked as read; the video, picture and topic details are
            // not.
            markNewsRead(parma);
            return presentDirect(ScreenTable::makeScreen("NewsDetailViewController",
                                                         base::Dictionary{{"news", itemOf(parma, "newsId")}}),
                                 presenter);
        case kVideo:
            if (!detail) return listOf(1, "news");
            return presentDirect(
                ScreenTable::makeScreen("VideoNewsDetailViewController",
                                        base::Dictionary{{"currentVideoNews", itemOf(parma, "newsId")}}),
                presenter);
        case kImageNews:
            if (!detail) return listOf(2, "news");
            return presentDirect(ScreenTable::makeScreen("ImageGelleryController",
                                                         base::Dictionary{{"imageNews", itemOf(parma, "newsId")}}),
                                 presenter);
        case kTopic: {
            if (!detail) return listOf(3, "news");
            base::Dictionary subject = itemOf(parma, "subjectId");
            // An advert without an id names no subject: no click is reported for it.
            if (const base::Value* id = parma.find("id"); !id || id->isNull()) subject.erase("subjectId");
            return presentDirect(
                ScreenTable::makeScreen("SubjectListViewController", base::Dictionary{{"subject", std::move(subject)}}),
                presenter);
        }
        // The action isn't consulted: a vote advert always opens the live detail screen, not the
        // screen of the table's "vote" row. It is also the one detail presented inside a
        // navigation controller of its own.
        case kVote: {
            const base::Dictionary program{{"programId", textOf(parma, "id")},
                                           {"programScheduleId", textOf(parma, "programScheduleId")}};
            presentInNavigation(ScreenTable::makeScreen("QVLiveDetailViewController",
                                                        base::Dictionary{{"program", program},
                                                                         {"detailType", std::int64_t{3}}}),
                                presenter, BarHiding::ByBarView);
            return;
        }
        case kDisclose: {
            if (!detail) return listOf(5, "disclose");
            // This detail is pushed on the presenter's existing stack instead of being presented,
            // so without a navigation controller nothing opens.
            auto navigation = presenter ? presenter->navigationController() : nullptr;
            if (navigation) {
                navigation->pushViewController(
                    ScreenTable::makeScreen("Disclose_ListDetailViewController",
                                            base::Dictionary{{"discloseId", textOf(parma, "id")}}),
                    ui::Animated::Yes);
            }
            return;
        }
        case kTraffic: return module("traffic");
        case kViolate: return module("violate");
        case kCoach:
            // Only a list advert opens the ticket module; with the action "detail" nothing opens.
            if (!detail) module("coach");
            return;
        case kWebView:
            // The address comes from "link_data" itself, not from "parma". As type 1 it takes the
            // web page branch and has to meet the same minimum length.
            return pushNextControllerWithDic(
                base::Dictionary{{"opentype", "1"}, {"openlink", textOf(*linkData, "weburl")}}, presenter);
        case kHealth: return module("health");
        case kPlus: return module("plus");
        case kZhjt: return module("zhjt");
        // The advert prefix and the module code differ here. Through "fuelGas" the advert also
        // gets the sign-in check.
        case kGas: return module("fuelGas");
        case kNumbers: return module("numbers");
        case kHuodong: return module("huodong");
        case kDitie: return module("ditie");
        case kYingyong: return module("yingyong");
        case kLive:  // recognised; an advertised live item opens nothing
        default: return;
    }
}

// ---- addresses ----

std::string HomePushModel::marketAddress() {
    const UserTexts user = userTexts();
    std::string device = Utility::macaddress();
    // The dashes are removed before the device text is used, so the signature and the "deviceid"
    // field work from the same form: "12-34" becomes "1234" in both.
    std::erase(device, '-');
    // Signs the user id, or the device text when nobody with a usable id is signed in; signing "0"
    // would give all such users the same signed value.
    const std::string sign = Utility::settingSign(base::Value(user.uid == "0" ? device : user.uid));
    const base::Dictionary values{
        {"uid", user.uid},
        {"uname", user.name},
        {"deviceid", device},
        {"platform", "1"},
        {"version", "1.1"},
        {"sign", sign},
        {"lat", ServerSettings::value(ServerSettings::kCityDefaultLatitude)},
        {"lng", ServerSettings::value(ServerSettings::kCityDefaultLongitude)},
    };
    return ServerSettings::value(ServerSettings::kNewHost) + "/appmarket/main/index?" + QueryString::pairs(values);
}

std::string HomePushModel::mallEntryAddress() {
    return ServerSettings::value(ServerSettings::kMallHost) + "/mobile/index.php";
}

std::string HomePushModel::mallAddress() {
    // Without a usable user the address is still built, with "0" as the id and an empty name.
    const UserTexts user = userTexts();
    const std::string entry = mallEntryAddress();
    return WebSignIn::mallSignedAddress(entry, user.uid, user.name, entry);
}

std::string HomePushModel::gasAddress() {
    // The stored user name is sent as "mobile"; a signed-in user without a usable name sends an
    // empty value.
    const base::Dictionary values{{"mobile", userTexts().name}, {"type", "gas"}};
    return ServerSettings::value(ServerSettings::kContentPlatformHost) + "/pay/umspay/order?" +
           QueryString::pairs(values);
}
