// The application delegate's notifications and URL callbacks: remote and
// local notifications, the pushed items they open, the pushed news list
// fetched when the application becomes active with a badge, and the URLs
// the payment and social clients return with.

#include <algorithm>
#include <cctype>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/GlobalStatus.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/animation/AnimationTypes.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Window.h"

using home_records::textOf;

namespace {

constexpr double kListedNewsFadeDuration = 0.125;

// Whether a payload's "m" marks an item the application opens: "1" as text
// or the number 1.
bool marksPushedNews(const base::Dictionary& payload) { return textOf(payload, "m") == "1"; }

// The notification text, "aps" → "alert"; nothing when the payload has none.
const std::string* alertOf(const base::Dictionary& payload) {
    const base::Dictionary* aps = payload.findDictionary("aps");
    return aps ? aps->findString("alert") : nullptr;
}

std::string alertTextOf(const base::Dictionary& payload) {
    const std::string* alert = alertOf(payload);
    return alert ? *alert : std::string();
}

// A pushed id becomes part of an address path on the old server: only
// letters, digits, "-" and "_" are taken, so a payload cannot reach another
// path or host.
bool isPlainId(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

// The news link of an extras item: web addresses only.
bool isWebLink(const std::string& link) {
    std::string lower = link.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string oldServerAddress(const std::string& path) { return ServerSettings::value(ServerSettings::kOldHost) + path; }

// The news record the news screens take, marked read.
base::Dictionary readNewsRecord(const std::string& newsId, const std::string& title, const std::string& link) {
    auto news = News::create();
    news->newsId = newsId;
    news->title = title;
    news->link = link;
    news->addToRead();
    return base::Dictionary{{"newsId", newsId}, {"title", title}, {"link", link}};
}

// The QQ sign-in callback scheme: "QQ", the QQ application id as eight
// upper-case hex digits, "://".
std::string qqCallbackPrefix() {
    const auto appId = base::text::scanWholeInteger(ServerSettings::value(ServerSettings::kQQAppId));
    if (!appId || *appId < 0) return {};
    return base::format("QQ%08llX://", static_cast<unsigned long long>(*appId));
}

void ignorePaymentResult(const base::Dictionary&) {}

// The first button named "back" in a view's tree, depth first.
std::shared_ptr<ui::Button> namedBackButton(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->name() == "back") return button;
    for (const auto& subview : view->subviews()) {
        if (auto found = namedBackButton(subview)) return found;
    }
    return nullptr;
}

// A listed news screen's back button: the title bar's on the house base
// screens, else the "back" button the screen lays out itself (the news
// detail draws its own bar).
std::shared_ptr<ui::Button> backButtonOf(ui::ViewController& screen) {
    if (auto* basic = dynamic_cast<QVBasicViewController*>(&screen); basic && basic->titleBarView()) {
        if (auto button = basic->titleBarView()->backButton()) return button;
    }
    return namedBackButton(screen.view());
}

}  // namespace

// ---- registration ----

void AppDelegate::didRegisterForRemoteNotifications(ui::Application&, const base::Data& deviceToken) {
    sdk::PushService::registerDeviceToken(deviceToken);
}

void AppDelegate::didRegisterUserNotificationSettings(ui::Application& application, unsigned) {
    application.registerForRemoteNotifications();
}

// ---- remote and local notifications ----

void AppDelegate::didReceiveRemoteNotification(ui::Application& application, const base::Value& userInfo) {
    static const base::Dictionary kNoPayload;
    const base::Dictionary& payload = userInfo.asDictionary() ? *userInfo.asDictionary() : kNoPayload;
    showPushExtrasNews(payload);
    sdk::PushService::handleRemoteNotification(userInfo);
    application.setApplicationIconBadgeNumber(0);
    if (triggeredByPush_) {
        if (marksPushedNews(payload)) showPushNews(payload);
        triggeredByPush_ = false;
        return;
    }
    const std::string* alert = alertOf(payload);
    if (alert && marksPushedNews(payload)) {
        auto alertView = ui::AlertView::create(*alert, std::nullopt, weak_from_this(), "取消", {"查看"});
        alertView->setTag(kPushAlertTag);
        pushPayload_ = payload;
        std::erase_if(pushAlertPayloads_, [](const auto& entry) { return entry.first.expired(); });
        pushAlertPayloads_.emplace_back(alertView, payload);
        alertView->show();
    }
    sdk::ChannelPushService::handleNotification(userInfo);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application& application, const base::Value& payload,
                                               const FetchCompletion& completion) {
    sdk::PushService::handleRemoteNotification(payload);
    if (completion) completion(FetchResult::NewData);
    didReceiveRemoteNotification(application, payload);
}

void AppDelegate::didReceiveLocalNotification(ui::Application&, const base::Value& notification) {
    const std::string* body = notification.findString("alertBody");
    auto alert = ui::AlertView::create("提醒", body ? *body : std::string(), weak_from_this(), "知道了");
    alert->setTag(kLocalNotificationAlertTag);
    alert->show();
}

void AppDelegate::didDismissWithButtonIndex(ui::AlertView& alertView, long index) {
    if (alertView.tag() != kPushAlertTag) return;
    // The payload this alert was shown for: a notification that came while
    // it waited has replaced pushPayload_ with its own.
    base::Dictionary payload = pushPayload_;
    const auto found = std::find_if(pushAlertPayloads_.begin(), pushAlertPayloads_.end(),
                                    [&alertView](const auto& entry) { return entry.first.lock().get() == &alertView; });
    if (found != pushAlertPayloads_.end()) {
        payload = std::move(found->second);
        pushAlertPayloads_.erase(found);
    }
    if (index == 1 && marksPushedNews(payload)) showPushNews(payload);
}

// ---- pushed items ----

void AppDelegate::presentOverRoot(const std::shared_ptr<ui::ViewController>& screen) {
    auto root = window_ ? window_->rootViewController() : nullptr;
    if (root && screen) root->presentViewController(screen, ui::Animated::Yes);
}

void AppDelegate::showPushNews(const base::Dictionary& payload) {
    GlobalStatus::leaveGridChannelForTemp();
    const base::Value* kind = payload.find("t");
    const std::int64_t type = kind ? kind->intValue() : 0;
    const std::string id = textOf(payload, "id");
    const std::string channel = textOf(payload, "c");
    const std::string title = alertTextOf(payload);
    const bool news = type == 1 && isPlainId(id) && isPlainId(channel);
    const bool subject = type == 4 && isPlainId(id);
    if (!news && !subject) {
        // Nothing opens, so nothing will bring the grid channel back.
        GlobalStatus::enterGridChannleFromTemp();
        return;
    }
    if (news) {
        const std::string link = oldServerAddress("/news/main/show/c/" + channel + "/id/" + id + ".html");
        presentOverRoot(ScreenTable::makeScreen("NewsDetailViewController",
                                                base::Dictionary{{"news", readNewsRecord(id, title, link)}}));
        return;
    }
    const base::Dictionary record{{"subjectId", id}, {"title", title}, {"link", oldServerAddress("/" + id + ".html")}};
    presentOverRoot(ScreenTable::makeScreen("SubjectListViewController", base::Dictionary{{"subject", record}}));
}

void AppDelegate::showPushExtrasNews(const base::Dictionary& payload) {
    const base::Dictionary* audience = payload.findDictionary("audience");
    const base::Dictionary* extras = audience ? audience->findDictionary("extras") : nullptr;
    if (!extras) return;
    const std::string id = textOf(*extras, "id");
    const std::string url = textOf(*extras, "url");
    // An item without an id or a web link would only show an empty screen.
    const bool hasLink = isWebLink(url);
    if (id.empty() && !hasLink) return;
    const base::Dictionary record = readNewsRecord(id, textOf(*extras, "title"), hasLink ? url : std::string());
    presentOverRoot(ScreenTable::makeScreen("NewsDetailViewController", base::Dictionary{{"news", record}}));
}

// ---- the pushed news list ----

void AppDelegate::fetchPushNewsList() {
    DownloadOperation::cancelDownloadByDelegate(this, pushListRequest_);
    auto operation = WSOperation::operationWithType(kPushListRequestType, weak_from_this());
    pushListRequest_ = operation->doAsyncConnnect();
}

void AppDelegate::wsopt(WSOperation&, const base::Value& info) {
    pushListRequest_ = 0;
    auto& application = ui::Application::shared();
    const base::Array* list = info.findArray("list");
    if (application.applicationIconBadgeNumber() < 1 || !list) return;
    application.setApplicationIconBadgeNumber(-1);
    for (const auto& element : *list) {
        const base::Dictionary* item = element.asDictionary();
        if (!item) continue;
        const std::string type = textOf(*item, "type");
        if (type == "2") showRichTextNews(*item);
        if (type == "1") showNormalNews(*item);
    }
}

bool AppDelegate::wsopt(WSOperation&, const fnd::Error&) {
    pushListRequest_ = 0;
    return true;
}

void AppDelegate::showListedNews(std::shared_ptr<ui::ViewController>& slot, const char* className,
                                 const base::Dictionary& properties, void (AppDelegate::*back)()) {
    if (!window_) return;
    if (!slot) {
        // The first item makes the screen and lays it over the whole window
        // (below the status bar before system 7), unseen until it fades in.
        slot = ScreenTable::makeScreen(className);
        auto view = slot->view();
        const bool fullWindow = ui::DeviceProfile::current().systemVersionFloat() >= 7.0;
        view->setFrame(fullWindow ? window_->bounds() : ui::Screen::mainScreen().applicationFrame());
        view->setAlpha(0);
        window_->addSubview(view);
    }
    // Every item loads into the one screen, so the last one stays shown.
    ScreenTableLoaders::loadScreen(*slot, className, properties);
    showPushNewsAnimated(slot->view());

    auto button = backButtonOf(*slot);
    if (!button) return;
    // The screen is not presented: its own back action has nothing to
    // leave, so the button goes back to the application instead.
    button->removeTarget(nullptr, ui::ControlEvent::TouchUpInside);
    button->removeAction("dismissPushNews", ui::ControlEvent::TouchUpInside);
    button->addAction("dismissPushNews",
                      base::guard(weak_from_this(), [back](AppDelegate& self, ui::Control&, const ui::Event*) {
                          (self.*back)();
                      }),
                      ui::ControlEvent::TouchUpInside);
}

void AppDelegate::showPushNewsAnimated(const std::shared_ptr<ui::View>& view) {
    ui::View::animateWithDuration(kListedNewsFadeDuration, 0, ui::animation_option::kCurveEaseInOut,
                                  [view] { view->setAlpha(1); });
}

void AppDelegate::showNormalNews(const base::Dictionary& item) {
    const base::Dictionary news{{"newsId", textOf(item, "pId")}, {"title", textOf(item, "title")}};
    showListedNews(deatilPushNewsViewController_, "NewsDetailViewController", base::Dictionary{{"news", news}},
                   &AppDelegate::dismissPushNews);
}

void AppDelegate::showRichTextNews(const base::Dictionary& item) {
    const base::Dictionary news{{"newsId", textOf(item, "pId")}, {"title", textOf(item, "title")}};
    showListedNews(richTextPushNewsViewController_, "RichTextNewsViewController", base::Dictionary{{"news", news}},
                   &AppDelegate::dismissRichTextPushNews);
}

void AppDelegate::removeListedNews(std::shared_ptr<ui::ViewController>& slot) {
    GlobalStatus::enterGridChannleFromTemp();
    if (slot) slot->view()->removeFromSuperview();
    slot.reset();
}

void AppDelegate::dismissPushNews() { removeListedNews(deatilPushNewsViewController_); }

void AppDelegate::dismissRichTextPushNews() { removeListedNews(richTextPushNewsViewController_); }

// ---- URL callbacks ----

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string&, const base::Value&) {
    const std::string qqPrefix = qqCallbackPrefix();
    if (!qqPrefix.empty() && url.starts_with(qqPrefix)) return true;
    sdk::AlipayClient::defaultService().processOrderWithPaymentResult(url, ignorePaymentResult);
    return sdk::ShareClient::shared().handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(ui::Application&, const std::string&) { return true; }
