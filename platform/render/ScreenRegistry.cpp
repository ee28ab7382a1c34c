/*
 * Keeps a process-wide table from screen name to builder and supplies the built-in page that seeds
 * it. Registration writes the table, while listing and lookup hand back copies of the entries, so
 * a caller can run a builder without holding a reference into the table. There is no locking here,
 * so callers on several threads must order their calls themselves.
 */
#include "platform/render/ScreenRegistry.h"

#include <map>

#include "platform/render/DrawContext.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace render {

namespace {

std::map<std::string, ScreenEntry>& screens() {
    // Made on first use, so a registration run from another file's static initializer finds the
    // table ready. The map is never deleted, so it also outlives static destructors.
    static auto* entries = new std::map<std::string, ScreenEntry>{
        {"demo", {"demo", "built-in portal page: labels, buttons, image placeholders", &buildDemoScreen}}};
    return *entries;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                 const ui::Color& color, ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = ui::Label::create(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

}  // namespace

void registerScreen(std::string name, std::string description, ScreenBuilder build) {
    // The key is a copy taken first, because the next statement moves name into the entry and
    // could leave it empty before it indexed the map.
    std::string key = name;
    screens()[key] = {std::move(name), std::move(description), std::move(build)};
}

std::vector<ScreenEntry> registeredScreens() {
    std::vector<ScreenEntry> out;
    for (const auto& [name, entry] : screens()) out.push_back(entry);
    return out;
}

std::optional<ScreenEntry> findScreen(const std::string& name) {
    // Uses find rather than operator[], which would add an empty entry for an unknown name.
    auto it = screens().find(name);
    if (it == screens().end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<void> buildDemoScreen() {
    const ui::Color brand = ui::Color::rgb255(0, 122, 255);
    auto window = ui::Window::createFullScreen();
    window->setName("demo");
    window->setBackgroundColor(ui::Color::grey255(239));
    double width = window->bounds().size.width;

    auto bar = ui::View::create(ui::Rect(0, 0, width, 64));
    bar->setName("titleBar");
    bar->setBackgroundColor(brand);
    bar->addSubview(label(ui::Rect(0, 20, width, 44), "城市服务 City Services", ui::Font::boldSystemFontOfSize(17),
                          ui::Color::whiteColor(), ui::TextAlignment::Center));
    window->addSubview(bar);

    auto intro = label(ui::Rect(16, 76, width - 32, 42),
                       "欢迎使用市民服务门户。Pay bills, follow the buses and read the city news in one place.",
                       ui::Font::systemFontOfSize(13), ui::Color::darkGrayColor());
    intro->setNumberOfLines(2);
    window->addSubview(intro);

    // A grid of service tiles: icon artwork that is not in the bundle shows
    // as named placeholders.
    const char* names[] = {"交通", "缴费", "新闻", "视频", "票务", "教练"};
    const char* icons[] = {"icon_traffic", "icon_payment", "icon_news", "icon_video", "icon_tickets", "icon_coach"};
    // Three columns share what four 16-point gaps leave: a width of 320 gives (320 - 64) / 3,
    // about 85.3.
    double tile = (width - 16 * 4) / 3;
    for (int i = 0; i < 6; ++i) {
        // At width 320, i = 4 is column 1, row 1: x is about 117.3 and y about 245.3. Rows step by
        // tile + 30 while cards are tile + 22 high, leaving 8 points between them.
        double x = 16 + (i % 3) * (tile + 16), y = 130 + (i / 3) * (tile + 30);
        auto card = ui::View::create(ui::Rect(x, y, tile, tile + 22));
        card->setBackgroundColor(ui::Color::whiteColor());
        card->layer().setCornerRadius(8);
        card->setClipsToBounds(true);
        auto icon = ui::ImageView::create(ui::Rect(tile / 2 - 24, 10, 48, 48));
        icon->setImage(missingArtwork(icons[i]));
        card->addSubview(icon);
        // The caption starts at tile - 8 and the icon ends at 58, so they stay apart while tile is
        // at least 66.
        card->addSubview(label(ui::Rect(0, tile - 8, tile, 21), names[i], ui::Font::systemFontOfSize(14),
                               ui::Color::blackColor(), ui::TextAlignment::Center));
        window->addSubview(card);
    }

    auto primary = ui::Button::buttonWithType(ui::ButtonType::Custom);
    primary->setFrame(ui::Rect(16, 410, width - 32, 44));
    primary->setBackgroundColor(brand);
    primary->layer().setCornerRadius(6);
    primary->setTitle("登录 Sign in", ui::ControlState::Normal);
    window->addSubview(primary);

    auto secondary = ui::Button::buttonWithType(ui::ButtonType::System);
    secondary->setFrame(ui::Rect(16, 466, width - 32, 44));
    secondary->setTitle("注册新账号 Register", ui::ControlState::Normal);
    secondary->layer().setBorderWidth(1);
    secondary->layer().setBorderColor(brand);
    secondary->layer().setCornerRadius(6);
    secondary->setHighlighted(true);
    window->addSubview(secondary);

    window->addSubview(label(ui::Rect(0, 530, width, 18), "QuviMarsk · 版本 1.0", ui::Font::systemFontOfSize(11),
                             ui::Color::grayColor(), ui::TextAlignment::Center));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // The conversion to shared_ptr<void> shares ownership and remembers the real type, so dropping
    // the last handle still destroys a Window properly.
    return window;
}

}  // namespace render
