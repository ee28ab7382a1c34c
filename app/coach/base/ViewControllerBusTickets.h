#pragma once

// UIViewController(bus_tickets): the operations every controller gets for
// the coach and ship screens. The look comes from the screen's hooks
// (bus_tickets_BaseViewControllerHooks); a controller without them counts
// every flag as no. The operations take the controller as their first
// argument. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/animation/AnimationTypes.h"
#include "platform/ui/geometry/Geometry.h"

namespace fnd {
class Notification;
}
namespace ui {
class ImageView;
class TableViewCell;
class View;
class ViewController;
}  // namespace ui
class bus_tickets_BaseViewControllerHooks;

class ViewControllerBusTickets {
public:
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kNetworkNotAvailable = "当前网络或服务器无法访问，请确认手机网络连接或过后再试";
    // The three module roots, whose back button closes the whole module: the
    // search dashboard, the orders hub and the knowledge dashboard.
    static constexpr const char* kDashboardTitleImage = "bus_tickets_orderdashboard_title.png";
    static constexpr const char* kOrderManagerTitleImage = "bus_tickets_myorders_ordermgr_title.png";
    static constexpr const char* kKnowledgeTitleImage = "bus_tickets_kb_title.png";
    static constexpr double kSpinStepDuration = 0.08;

    // The screen's hooks, if it has them.
    static bus_tickets_BaseViewControllerHooks* hooksOf(ui::ViewController& screen);

    // ---- navigation look ----
    // Title, bar picture, back button (pops, or closes the module on a
    // module root), the module tab bar's visibility and the translucency.
    static void customizeView(ui::ViewController& screen);
    // The same, but the back button always closes the presentation.
    static void customizeViewDismiss(ui::ViewController& screen);
    static void onBackButtonClicked(ui::ViewController& screen);
    static void firstBackButtonClicked(ui::ViewController& screen);
    // The edges the view extends under the bars: all for a full-screen
    // screen, none otherwise (where the system has them).
    static void disableFullScreen(ui::ViewController& screen);

    // ---- scroll container ----
    // The main scroll view's content size and its frame for the device,
    // the tab bar and the status bar.
    static void autoAdjustScrollView(ui::ViewController& screen);

    // ---- keyboard ----
    // Observes the keyboard (did show and will change frame go to the
    // screen's keyboardWillShow, will hide to keyboardWillHide).
    static void registerKeyboardEvents(const std::shared_ptr<ui::ViewController>& screen);
    static void unregisterKeyboardEvents(const std::shared_ptr<ui::ViewController>& screen);
    static std::optional<ui::Rect> currentKeyboardFrameByNotification(const fnd::Notification& notification);
    // Every text field under the view resigns, depth first; text views
    // are left alone.
    static void resignAllTextInputFromRootView(const std::shared_ptr<ui::View>& root);

    // ---- rolling-wheel spinner ----
    // Runs only when the screen's spinner is enabled and not running.
    static void startSpin(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                          const std::shared_ptr<ui::View>& shadow);
    // Stops it and hides both views; one last ease-out step runs hidden.
    static void stopSpin(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                         const std::shared_ptr<ui::View>& shadow);
    // One quarter turn of 0.08 s with the given curve, moving both views.
    static void spinView(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                         const std::shared_ptr<ui::View>& shadow, ui::AnimationOptions curve);
    // 15 points right, or 160 back left once the wheel's centre reaches 240.
    static void moveSpinView(ui::View& wheel, ui::View& shadow);

    // ---- alerts ----
    static void showNetworkNotAvailableAlert();
    // The module alert "提示" with one button "确定"; the completion runs
    // after the tap closed the alert.
    static void showAlert(const std::string& text, std::function<void()> completion = {});

    // The table cell a view lies in, if any.
    static std::shared_ptr<ui::TableViewCell> getCellFromInnerView(const std::shared_ptr<ui::View>& view);

private:
    enum class Back { PopsOrCloses, AlwaysCloses };
    static void applyLook(ui::ViewController& screen, Back back);
    static void applyTitle(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks* hooks);
    static void addBackButton(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks& hooks, Back back);
    static void applyTabBar(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks* hooks);
};
