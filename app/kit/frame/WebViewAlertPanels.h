#pragma once

#include <string>

// The answers every web view of the application gives to a page's own
// alert(), confirm() and prompt(), as platform alerts. install() gives them
// to every web view of the process whose delegate does not answer itself; a
// web container may also forward its web view's panel hooks here.
class WebViewAlertPanels {
public:
    // Makes these the answers of every web view; run once at start-up.
    static void install();

    // An alert with no title, the message and "确定"; the page goes on at once.
    static void runJavaScriptAlertPanel(const std::string& message);
    // An alert with no title, the message, "取消" and "确定"; the main run loop
    // runs nested, in slices of 0.01 s, until a button is tapped: "确定" answers
    // true, "取消" false. An alert taken away without a tap answers false.
    static bool runJavaScriptConfirmPanel(const std::string& message);
    // Nothing is shown; the answer is the empty text at once.
    static std::string runJavaScriptTextInputPanel(const std::string& prompt, const std::string& defaultText);

    // Confirm panels waiting now (nested runs in progress).
    static int waitingConfirmPanels();

    static constexpr double kRunSlice = 0.01;
};
