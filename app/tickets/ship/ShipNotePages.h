#pragma once

// The ship module's note pages: each shows one page shipped with the
// application ("<resource>.htm") in a web view under its title, with the
// module tab bar hidden; back returns to the notes list. A page missing
// from the bundle leaves the web view blank. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/tickets/ship/ShipScreen.h"
#include "platform/web/WebView.h"

class ShipNotePage : public ShipScreen {
public:
    void viewDidLoad() override;
    std::optional<std::string> titleNav() override { return title_; }

    // Loads the page's resource into the web view.
    void loadDataFile();
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::string& resource() const { return resource_; }

protected:
    ShipNotePage(std::string title, std::string resource) : title_(std::move(title)), resource_(std::move(resource)) {}

private:
    std::string title_, resource_;
    std::shared_ptr<web::WebView> webView_;
};

// "购票流程".
class QVBuyTicketProcessViewController : public ShipNotePage {
public:
    static std::shared_ptr<QVBuyTicketProcessViewController> create();
    std::string className() const override { return "QVBuyTicketProcessViewController"; }

private:
    QVBuyTicketProcessViewController() : ShipNotePage("购票流程", "购票流程") {}
};

// "取票须知".
class QVGetTicketTipViewController : public ShipNotePage {
public:
    static std::shared_ptr<QVGetTicketTipViewController> create();
    std::string className() const override { return "QVGetTicketTipViewController"; }

private:
    QVGetTicketTipViewController() : ShipNotePage("取票须知", "取票") {}
};

// "网上售票业务管理规定".
class QVOnlineTicketRuleViewController : public ShipNotePage {
public:
    static std::shared_ptr<QVOnlineTicketRuleViewController> create();
    std::string className() const override { return "QVOnlineTicketRuleViewController"; }

private:
    QVOnlineTicketRuleViewController() : ShipNotePage("网上售票业务管理规定", "网上售票业务管理规定") {}
};

// "退票须知": no row of the notes list opens it.
class QVCancelTicketViewController : public ShipNotePage {
public:
    static std::shared_ptr<QVCancelTicketViewController> create();
    std::string className() const override { return "QVCancelTicketViewController"; }

private:
    QVCancelTicketViewController() : ShipNotePage("退票须知", "退票须知") {}
};
