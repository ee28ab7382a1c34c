#include "app/shell/home/HomeGridViews.h"

#include "app/account/record/InforResource.h"
#include "app/storage/DownloadOperation.h"
#include "platform/base/Guard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// ---- HomeModuleView ----

std::shared_ptr<HomeModuleView> HomeModuleView::initWithFrame(const ui::Rect& frame) {
    return adopt(new HomeModuleView(frame));
}

HomeModuleView::~HomeModuleView() { cancelRequest(); }

void HomeModuleView::didCreate() {
    ui::View::didCreate();
    setName("badge");
    privateNumImage_ = ui::ImageView::create(ui::Rect(0, 0, 22.5, 24));
    privateNumImage_->setName("privateNumImage");
    privateNumImage_->setImage(ui::Image::imageNamed("bg-number.png"));
    addSubview(privateNumImage_);
    privateNumLab_ = ui::Label::create(ui::Rect(1, 0, 22.5, 20));
    privateNumLab_->setName("privateNumLab");
    privateNumLab_->setBackgroundColor(ui::Color::clearColor());
    privateNumLab_->setTextColor(ui::Color::whiteColor());
    privateNumLab_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(privateNumLab_);
}

void HomeModuleView::cancelRequest() {
    if (runningRequest_ != 0) DownloadOperation::cancelDownloadByDelegate(this, runningRequest_);
    runningRequest_ = 0;
}

void HomeModuleView::hideBadge() {
    privateNumLab_->setText("");
    privateNumImage_->setHidden(true);
}

void HomeModuleView::updatePrivateNum() {
    // A count still on its way belongs to whoever asked for it: after a
    // sign-out it must not bring the badge back.
    cancelRequest();
    auto user = InforResource::getPersonalInfo();
    if (!user || user->userId.empty()) {
        hideBadge();
        return;
    }
    auto operation = WSOperation::operationWithType(kGetMyNoticeType, sharedFromThis<HomeModuleView>());
    operation->addPostData("userId", base::Value(user->userId));
    operation->addPostData("isRetrunTotalCount", base::Value("1"));
    operation->addPostData("requiredPage", base::Value("1"));
    operation->addPostData("numPerPage", base::Value("10"));
    runningRequest_ = operation->doAsyncConnnect();
}

void HomeModuleView::wsopt(WSOperation&, const base::Value& info) {
    runningRequest_ = 0;
    const base::Dictionary* list = info.findDictionary("list2");
    const base::Value* unread = list ? list->find("noreadCount") : nullptr;
    const std::int32_t count = unread ? unread->intValue() : 0;
    if (count < 1) {
        hideBadge();
        return;
    }
    privateNumLab_->setText(unread->description());
    privateNumImage_->setHidden(false);
    setHidden(false);
}

bool HomeModuleView::wsopt(WSOperation&, const fnd::Error&) {
    runningRequest_ = 0;
    hideBadge();
    return true;
}

// ---- HomeDisplayModelView ----

std::shared_ptr<HomeDisplayModelView> HomeDisplayModelView::create(const ui::Rect& frame) {
    return adopt(new HomeDisplayModelView(frame));
}

void HomeDisplayModelView::displayModelView_Array(const base::Array& modules) {
    modelArray_.clear();
    modelArray_.push_back(base::Value(modules));
    bulidContentView();
}

// ---- TestView ----

std::shared_ptr<TestView> TestView::initWithFrame(const ui::Rect& frame, std::int32_t number,
                                                  const std::string& title) {
    return adopt(new TestView(frame, number, title));
}

std::string TestView::imageNameForTitle(std::string_view title) {
    static constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
        {"资讯", "home_news_0.png"},          {"直播", "home_tv_0.png"},
        {"爆料社区", "home_baoliao_0.png"},   {"路况", "home_traffic_0.png"},
        {"公交", "home_bus_0.png"},           {"玩游戏", "Home_Game_Image_0.png"},
        {"看电影", "Home_Film_Image_0.png"},  {"电费", "home_dianli_0.png"},
        {"水务", "Home_ShuiWu_0.png"},        {"天气", "home_weather_0.png"},
        {"汽车票", "home-Ticket_0.png"},      {"微博圈", "home_wbq_0.png"},
        {"TV购", "home_TVGP_0.png"},          {"打的", "home_Car_0.png"},
        {"二维码", "home-Two-code_0.png"},    {"违章查询", "home_Violation_0.png"},
        {"设置", "home_setting_0.png"},       {"燃气", "home_ranqi_0.png"},
        {"房产超市", "home_houseShop_0.png"}, {"汽车超市", "home_carShop_0.png"},
        {"非常美食", "home_food_0.png"},      {"活动", "icon_huodong.png"},
    };
    for (const auto& [known, image] : kIcons) {
        if (known == title) return std::string(image);
    }
    return {};
}

void TestView::didCreate() {
    ui::View::didCreate();
    setName("testView");
    setBackgroundColor(ui::Color::clearColor());
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setName("button");
    button_->setFrame(ui::Rect(0, 0, w, h - 20));
    const std::string image = imageNameForTitle(name_);
    if (!image.empty()) button_->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button_->setTitle(name_, ui::ControlState::Normal);
    button_->setTitleColor(ui::Color::clearColor(), ui::ControlState::Normal);
    button_->setTag(number_);
    button_->addAction("clickButtonPressed",
                       base::guard(std::weak_ptr<TestView>(sharedFromThis<TestView>()),
                                   [](TestView& self, ui::Control&, const ui::Event*) { self.clickButtonPressed(); }),
                       ui::ControlEvent::TouchUpInside);
    addSubview(button_);
    nameLabel_ = ui::Label::create(ui::Rect(0, h - 20, w, 20));
    nameLabel_->setName("nameLabel");
    nameLabel_->setText(name_);
    nameLabel_->setTextColor(ui::Color::rgb255(70, 70, 70));
    nameLabel_->setFont(ui::Font::boldSystemFontOfSize(12));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(nameLabel_);
}

void TestView::clickButtonPressed() {
    auto delegate = delegate_.lock();
    if (delegate) delegate->ToPushNextView(button_->titleForState(ui::ControlState::Normal).value_or(name_));
}
