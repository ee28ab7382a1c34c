// A page's text fields take typing as a person does it: a finger taps the
// field (through the window's hit testing), the keyboard comes up, keys
// arrive through the text input driver (the path the window's key events
// take), and the form's submission carries what was typed, encoded.

#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/KeyboardKeys.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Window.h"
#include "platform/web/WebContentView.h"
#include "platform/web/tests/WebTestFixture.h"

namespace {

using webtest::WebTest;

constexpr const char* kForm =
    "<body><form id=f method=post action=/signup>"
    "<input type=hidden name=from value='app'>"
    "<p><input name=nick placeholder=昵称></p>"
    "<p><input name=pwd type=password></p>"
    "<p><input name=mobile type=tel maxlength=11></p>"
    "<p><input name=note></p>"
    "<p><input type=submit name=go value=注册></p></form>"
    "<p id=outside>表单之外的文字</p></body>";

// The password reset page as the account service serves it.
constexpr const char* kResetPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
    "<title>找回密码</title><style>body{margin:16px} .error{color:#d93025} input{width:200px}"
    " label{display:block;margin:10px 0 4px}</style></head>\n<body><h1>找回密码</h1>\n"
    "<p>验证码已发送至 138****8000，10 分钟内有效。</p>\n"
    "<form id=\"findpwd\" method=\"post\" action=\"/ucenter/user/findpwd\">"
    "<input type=\"hidden\" name=\"mobile\" value=\"13800138000\">"
    "<label for=\"verifycode\">验证码</label><input id=\"verifycode\" name=\"verifycode\" type=\"tel\" "
    "maxlength=\"6\" placeholder=\"6 位验证码\">"
    "<label for=\"newpwd\">新密码</label><input id=\"newpwd\" name=\"newpwd\" type=\"password\" "
    "maxlength=\"20\" placeholder=\"6-20 位\">"
    "<label for=\"newpwd2\">确认新密码</label><input id=\"newpwd2\" name=\"newpwd2\" type=\"password\" "
    "maxlength=\"20\" placeholder=\"再输入一次\">"
    "<p><button id=\"reset\" type=\"submit\">重置密码</button></p></form>\n"
    "<p><a href=\"/ucenter/user/sendverify\">重新获取验证码</a></p>\n</body></html>\n";

class WebFormTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        ui::Keyboard::shared().resetForTesting();
        window = ui::Window::createFullScreen();
        window->addSubview(makeView());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        ui::Keyboard::shared().resetForTesting();
        WebTest::TearDown();
    }

    bool loadPage(const std::string& path, const std::string& html) {
        server.route("host.new", "GET", "/" + path, backend::Reply::html(html));
        const int ended = recorder->ended;
        view->loadRequest(get("http://api.quvimarsk.test/" + path));
        return waitForEnds(ended + 1);
    }
    web::PageLayout::Field field(const std::string& name) { return driver.findField(name).value_or(web::PageLayout::Field{}); }
    // The pixels of the field's box as the window shows it.
    std::vector<std::uint32_t> drawnField(const std::string& name) {
        const auto image = render::renderView(*view, 1);
        const ui::Rect box = field(name).frame;
        const auto& buffer = image->pixels();
        std::vector<std::uint32_t> pixels;
        for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()) && y < buffer.height; ++y) {
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()) && x < buffer.width; ++x) {
                pixels.push_back(buffer.pixels[static_cast<std::size_t>(y) * buffer.width + x]);
            }
        }
        return pixels;
    }
    // The recorded request to `path`.
    std::optional<backend::RecordedRequest> requestTo(const std::string& path) {
        for (const auto& request : server.requests()) {
            if (request.path() == path) return request;
        }
        return std::nullopt;
    }

    std::shared_ptr<ui::Window> window;
    web::WebViewDriver driver{nullptr};
};

TEST_F(WebFormTest, a_tapped_field_takes_the_keyboard_and_typing_fills_it_draws_it_and_backspace_takes_it_back) {
    driver = web::WebViewDriver(view);
    ASSERT_TRUE(loadPage("form.html", kForm));
    const auto empty = drawnField("nick");
    EXPECT_EQ(field("nick").shown, "昵称") << "the placeholder shows while it is empty";

    ASSERT_TRUE(driver.tapField("nick"));
    EXPECT_EQ(ui::TextInputDriver::current(), view->contentView().get()) << "the page's field is first responder";
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::TextInputDriver::type("市民 A&B"), 6u);
    EXPECT_EQ(field("nick").value, "市民 A&B");
    EXPECT_EQ(field("nick").shown, "市民 A&B");
    EXPECT_NE(drawnField("nick"), empty) << "the field is drawn again with its text";

    EXPECT_EQ(ui::TextInputDriver::deleteBackward(3), 3u);
    EXPECT_EQ(field("nick").value, "市民 ");
    EXPECT_EQ(ui::TextInputDriver::deleteBackward(5), 3u) << "nothing is left to delete after three";
    EXPECT_EQ(field("nick").value, "");
    EXPECT_EQ(field("nick").shown, "昵称");

    // A password shows a bullet for each character; the keyboard moves
    // from field to field without going down.
    ASSERT_TRUE(driver.tapField("pwd"));
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(view->contentView()->isSecureTextEntry());
    ui::TextInputDriver::type("s3cr\u00e9t");
    EXPECT_EQ(field("pwd").value, "s3cr\u00e9t");
    EXPECT_EQ(field("pwd").shown, "\u2022\u2022\u2022\u2022\u2022\u2022");

    // The phone field asks for the phone keys.
    ASSERT_TRUE(driver.tapField("mobile"));
    EXPECT_EQ(view->contentView()->keyboardType(), ui::KeyboardType::PhonePad);
    EXPECT_EQ(view->contentView()->returnKeyType(), ui::ReturnKeyType::Go) << "return submits the form";
    EXPECT_FALSE(view->contentView()->isSecureTextEntry());

    // Typed values stay when a script restyles the page (it is built again).
    ui::TextInputDriver::type("139");
    view->stringByEvaluatingJavaScriptFromString("document.body.style.fontSize='20px'");
    EXPECT_EQ(field("pwd").value, "s3cr\u00e9t");
    EXPECT_EQ(field("mobile").value, "139");
    ui::TextInputDriver::type("0");
    EXPECT_EQ(field("mobile").value, "1390") << "typing goes on into the same field";

    // A tap on the page outside the fields ends editing; the keyboard goes.
    const auto outside = view->pageLayout()->elementFrame("outside");
    ASSERT_TRUE(outside);
    ui::TouchDriver::tap(view->contentView()->convertPointToView(ui::Point(outside->midX(), outside->midY()), nullptr));
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::TextInputDriver::type("x"), 0u);
    EXPECT_EQ(field("mobile").value, "1390");
}

TEST_F(WebFormTest, a_native_text_field_and_a_page_field_hand_the_keyboard_to_each_other) {
    driver = web::WebViewDriver(view);
    ASSERT_TRUE(loadPage("form.html", kForm));
    auto native = ui::TextField::create(ui::Rect(0, 318, 320, 30));  // above the keyboard
    window->addSubview(native);
    ASSERT_TRUE(ui::TextInputDriver::focus(native)) << native->describeContent();
    ASSERT_TRUE(driver.tapField("nick"));
    EXPECT_FALSE(native->isEditing());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    ui::TextInputDriver::type("页");
    ASSERT_TRUE(ui::TextInputDriver::focus(native));
    EXPECT_EQ(view->contentView()->editingField(), std::nullopt);
    ui::TextInputDriver::type("原生");
    EXPECT_EQ(native->text(), "原生");
    EXPECT_EQ(field("nick").value, "页");
}

TEST_F(WebFormTest, a_submission_carries_the_typed_values_encoded_by_get_and_by_post) {
    driver = web::WebViewDriver(view);
    server.route("host.new", "POST", "/signup", backend::Reply::html("<title>done</title>"));
    server.route("host.new", "GET", "/search", backend::Reply::html("<title>found</title>"));
    ASSERT_TRUE(loadPage("form.html", kForm));
    const std::string hostile = "a&pwd=x+y%20z=中 #?\n";
    ASSERT_TRUE(driver.tapField("nick"));
    ui::TextInputDriver::paste(hostile);
    ASSERT_TRUE(driver.tapField("pwd"));
    ui::TextInputDriver::type("p w");
    recorder->events.clear();
    const int ended = recorder->ended;
    // The return key in a field submits its form, as its submit button would.
    ui::TextInputDriver::pressReturn();
    ASSERT_TRUE(waitForEnds(ended + 1));
    EXPECT_EQ(recorder->events.front(), "should http://api.quvimarsk.test/signup form");
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    const auto posted = requestTo("/signup");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->method, "POST");
    EXPECT_EQ(posted->header("Content-Type"), "application/x-www-form-urlencoded");
    // The line break is not kept in a one-line field; every "&", "=", "+"
    // and "%" of the values is escaped, so no value adds or ends a pair.
    EXPECT_EQ(posted->body,
              "from=app&nick=a%26pwd%3Dx%2By%2520z%3D%E4%B8%AD+%23%3F&pwd=p+w&mobile=&note=&go=%E6%B3%A8%E5%86%8C");
    EXPECT_EQ(posted->formPairs()[1], (std::pair<std::string, std::string>("nick", "a&pwd=x+y%20z=中 #?")));

    // A GET form puts them into its action's query, in place of the query
    // the action had; a tap on the button submits with the button's pair.
    ASSERT_TRUE(loadPage("find.html", "<body><form action='/search?old=1#top'><input name=q>"
                                      "<button id=b name=kind value=bus>搜索</button></form></body>"));
    ASSERT_TRUE(driver.tapField("q"));
    ui::TextInputDriver::type("人民 广场&1");
    const auto button = view->pageLayout()->elementFrame("b");
    ASSERT_TRUE(button);
    recorder->events.clear();
    ui::TouchDriver::tap(view->contentView()->convertPointToView(ui::Point(button->midX(), button->midY()), nullptr));
    ASSERT_TRUE(loop.runUntil([&] { return requestTo("/search").has_value(); }));
    EXPECT_EQ(recorder->events.front(),
              "should http://api.quvimarsk.test/search?q=%E4%BA%BA%E6%B0%91+%E5%B9%BF%E5%9C%BA%261&kind=bus form");
    EXPECT_EQ(requestTo("/search")->method, "GET");
}

TEST_F(WebFormTest, a_value_is_bounded_by_the_fields_maxlength_and_the_page_limit) {
    driver = web::WebViewDriver(view);
    ASSERT_TRUE(loadPage("form.html", kForm));
    ASSERT_TRUE(driver.tapField("mobile"));
    EXPECT_EQ(ui::TextInputDriver::type("13800138000999"), 11u);
    EXPECT_EQ(field("mobile").value, "13800138000");
    EXPECT_FALSE(ui::TextInputDriver::paste("1"));

    ASSERT_TRUE(driver.tapField("note"));
    std::string flood;
    for (int i = 0; i < 5000; ++i) flood += "长";
    EXPECT_TRUE(ui::TextInputDriver::paste(flood));
    EXPECT_EQ(base::text::utf16Length(field("note").value), web::PageLimits::kMaxFieldLength);
    // A character of two UTF-16 units is not cut in half at the limit.
    ui::TextInputDriver::deleteBackward();
    EXPECT_FALSE(ui::TextInputDriver::paste("😀"));
    EXPECT_EQ(base::text::utf16Length(field("note").value), web::PageLimits::kMaxFieldLength - 1);
    // The field's box keeps its size however long its text is.
    EXPECT_LE(field("note").frame.maxX(), 320);
}

TEST_F(WebFormTest, a_field_the_keyboard_would_cover_is_scrolled_above_it_and_the_room_given_back_after) {
    driver = web::WebViewDriver(view);
    ASSERT_TRUE(loadPage("low.html", "<body><div style='height:400px'>上文</div><input name=low></body>"));
    const ui::Rect before = view->contentView()->convertRectToView(field("low").frame, nullptr);
    ASSERT_LT(before.maxY(), 480);
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(before.midX(), before.midY())));
    ASSERT_EQ(view->contentView()->editingField(), field("low").index);
    EXPECT_EQ(view->contentView()->returnKeyType(), ui::ReturnKeyType::Default) << "a field in no form";
    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    ASSERT_GT(before.maxY(), keyboardTop) << "the keyboard came up over the field";
    const ui::Rect after = view->contentView()->convertRectToView(field("low").frame, nullptr);
    EXPECT_LE(after.maxY(), keyboardTop);
    EXPECT_GT(view->scrollView()->contentInset().bottom, 0);

    ui::TextInputDriver::resign();
    EXPECT_EQ(view->scrollView()->contentInset().bottom, 0);
    EXPECT_EQ(view->scrollView()->contentOffset(), view->scrollView()->clampedOffset(view->scrollView()->contentOffset()));
}

// The password reset page (as the account service serves it): with the
// keyboard up for 新密码, 确认新密码 lies under the keyboard; the page scrolls
// as the person drags it, a tap on 确认新密码 edits that field (not the one
// before it), typing fills it, and it shows above the keyboard.
TEST_F(WebFormTest, on_the_password_reset_page_a_tap_on_the_confirmation_field_types_into_it_above_the_keyboard) {
    driver = web::WebViewDriver(view);
    ASSERT_TRUE(loadPage("findpwd.html", kResetPage));
    ASSERT_TRUE(driver.tapField("newpwd"));
    ui::TextInputDriver::type("first1");
    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    const auto shownInWindow = [&](const std::string& name) {
        return view->contentView()->convertRectToView(field(name).frame, nullptr);
    };
    EXPECT_LE(shownInWindow("newpwd").maxY(), keyboardTop) << "the focused field shows above the keyboard";

    ASSERT_TRUE(driver.tapField("newpwd2")) << "the tap lands in the field under the finger";
    ui::TextInputDriver::type("second2");
    EXPECT_EQ(field("newpwd2").value, "second2");
    EXPECT_EQ(field("newpwd").value, "first1");
    ASSERT_TRUE(loop.runUntil([&] { return !view->pageLayout()->isLayingOut(); }));
    EXPECT_LE(shownInWindow("newpwd2").maxY(), ui::Keyboard::shared().frame().minY());
    EXPECT_GE(shownInWindow("newpwd2").minY(), view->convertRectToView(view->bounds(), nullptr).minY());
}

// The same page in a person's hands: each field tapped where it shows gets
// its own keys (a number pad for the code, letters for the password); with
// the keyboard up over 确认新密码 the person drags the page until it shows,
// taps it, and the drawn keys type into it, not into 新密码.
TEST_F(WebFormTest, on_the_password_reset_page_the_keys_follow_each_field_and_a_dragged_to_field_takes_the_typing) {
    driver = web::WebViewDriver(view);
    view->setFrame(ui::Rect(0, 64, 320, 504));  // below a navigation bar, as the account screens show it
    ASSERT_TRUE(loadPage("findpwd.html", kResetPage));
    const auto shownInWindow = [&](const std::string& name) {
        return view->contentView()->convertRectToView(field(name).frame, nullptr);
    };
    const auto shownKeys = [] {
        auto window = ui::Keyboard::shared().window();
        return window ? ui::query::find<ui::KeyboardKeys>(window, "keyboard.keys") : nullptr;
    };
    const auto tapKey = [&](const std::string& title) {
        auto keys = shownKeys();
        const auto frame = keys ? keys->frameOfKey(title) : std::nullopt;
        if (!frame) return false;
        return ui::TouchDriver::tap(keys->convertPointToView(frame->center(), nullptr) +
                                    keys->window()->frame().origin);
    };
    const auto tapWhereShown = [&](const std::string& name) {
        const ui::Rect shown = shownInWindow(name);
        return ui::TouchDriver::tap(ui::Point(shown.midX(), shown.midY()));
    };

    ASSERT_TRUE(tapWhereShown("verifycode"));
    ASSERT_TRUE(shownKeys());
    EXPECT_EQ(shownKeys()->keyboardType(), ui::KeyboardType::PhonePad);
    ASSERT_TRUE(tapKey("4"));
    ASSERT_TRUE(tapWhereShown("newpwd"));
    ASSERT_EQ(view->contentView()->editingField(), field("newpwd").index);
    EXPECT_EQ(shownKeys()->keyboardType(), ui::KeyboardType::Default) << "letters for the password, not the number pad";
    ASSERT_TRUE(tapKey("a"));
    loop.advance(ui::Keyboard::kAnimationDuration);

    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    ASSERT_GT(shownInWindow("newpwd2").maxY(), keyboardTop) << "the keyboard covers 确认新密码";
    // The finger drags the page up by the covered height and a little more.
    const double lift = shownInWindow("newpwd2").maxY() - keyboardTop + 20;
    ui::TouchDriver::drag(ui::Point(280, 200), ui::Point(280, 200 - lift), 8);
    loop.advance(1);
    ASSERT_LE(shownInWindow("newpwd2").maxY(), keyboardTop) << "the page scrolls far enough to uncover it";
    ASSERT_TRUE(tapWhereShown("newpwd2"));
    ASSERT_EQ(view->contentView()->editingField(), field("newpwd2").index) << "the tap lands in the field under the finger";
    for (const char* key : {"b", "c"}) ASSERT_TRUE(tapKey(key)) << key;
    EXPECT_EQ(field("newpwd2").value, "bc");
    EXPECT_EQ(field("newpwd").value, "a");
    EXPECT_EQ(field("verifycode").value, "4");
    ASSERT_TRUE(loop.runUntil([&] { return !view->pageLayout()->isLayingOut(); }));
    EXPECT_LE(shownInWindow("newpwd2").maxY(), ui::Keyboard::shared().frame().minY());
}

}  // namespace
