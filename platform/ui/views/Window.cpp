/*
 * Keeps one process-wide registry of windows, the key window, a show counter and the controller
 * hook, and answers which windows exist and how they stack. The registry holds weak references, so
 * it never keeps a window alive, and every reader has to lock an entry before using it.
 */
#include "platform/ui/views/Window.h"

#include <algorithm>

#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"

namespace ui {

namespace {

struct Registry {
    std::vector<std::weak_ptr<Window>> windows;
    std::weak_ptr<Window> key;
    std::uint64_t nextOrder = 1;
    Window::RootControllerHook hook = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Window::Window(const Rect& frame) : View(frame) {}

// A window that goes takes its pixels off the screen.
Window::~Window() { noteDisplayChange(); }

std::shared_ptr<Window> Window::create(const Rect& frame) { return adopt(new Window(frame)); }

std::shared_ptr<Window> Window::createFullScreen() { return create(Screen::mainScreen().bounds()); }

void Window::didCreate() {
    View::didCreate();
    // Entries of dead windows are dropped here, when the next window registers, so between
    // creations the list may hold expired ones.
    auto& windows = registry().windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](auto& w) { return w.expired(); }), windows.end());
    windows.push_back(sharedFromThis<Window>());
    shownOrder_ = registry().nextOrder++;
    noteDisplayChange();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    // A fresh, higher number puts the window in front of others on its level; its place in
    // creation order stays.
    shownOrder_ = registry().nextOrder++;
    noteDisplayChange();
    makeKeyWindow();
}

void Window::makeKeyWindow() { registry().key = sharedFromThis<Window>(); }

bool Window::isKeyWindow() const {
    auto key = registry().key.lock();
    // If the key window has died, lock() gives null, which never equals this.
    return key.get() == this;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // The local keeps the old controller alive until the hook returns.
    auto old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (registry().hook) {
        registry().hook(*this, old);
    }
}

void Window::setRootControllerHook(RootControllerHook hook) { registry().hook = hook; }

Responder* Window::nextResponder() const { return &Application::shared(); }

std::vector<std::shared_ptr<Window>> Window::allWindows() {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& weak : registry().windows) {
        if (auto w = weak.lock()) out.push_back(w);
    }
    return out;
}

std::vector<std::shared_ptr<Window>> Window::visibleWindowsFrontToBack() {
    auto windows = allWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](auto& w) { return w->isHidden(); }), windows.end());
    std::stable_sort(windows.begin(), windows.end(), [](auto& a, auto& b) {
        // Level outranks recency: an alert window at 2000 precedes a normal one shown later.
        if (a->level_ != b->level_) return a->level_ > b->level_;
        return a->shownOrder_ > b->shownOrder_;
    });
    return windows;
}


}  // namespace ui
