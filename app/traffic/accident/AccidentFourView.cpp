/*
 * Builds the confirmation page in code and registers that builder under the interface file's name,
 * so the page loads through NibRegistry like any other interface file. loadFromInterfaceFile
 * registers first and then loads; the builder creates the page, adds the parts as subviews and
 * stores them in the private outlets. A page made straight from initWithFrame has empty outlets.
 * showSavedPhotos runs on a loaded page and fills the photo slots from the documents folder.
 */
#include "app/traffic/accident/AccidentFourView.h"

#include "platform/foundation/SearchPaths.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The page's layout: two rows of three photos, then a caption and a value
// per party field, the address, and the two buttons.
constexpr double kPageWidth = 320;
constexpr double kPhotoWidth = 96;
constexpr double kPhotoHeight = 72;
constexpr double kPhotoGap = 8;
// Below the two photo rows: 2 * (72 + 8) + 16 = 176. The second row ends at y 160, which leaves a
// gap of 16 before the first field.
constexpr double kFieldsTop = 2 * (kPhotoHeight + kPhotoGap) + 16;
constexpr double kConfirmFieldHeight = 30;
constexpr double kCaptionWidth = 90;

std::shared_ptr<ui::Label> addField(ui::View& page, int line, const char* caption, const char* name) {
    const double y = kFieldsTop + line * kConfirmFieldHeight;
    auto title = ui::Label::create(ui::Rect(12, y, kCaptionWidth, kConfirmFieldHeight));
    title->setText(caption);
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(ui::Color::grayColor());
    page.addSubview(title);
    auto value = ui::Label::create(ui::Rect(12 + kCaptionWidth, y, kPageWidth - 24 - kCaptionWidth, kConfirmFieldHeight));
    value->setName(name);
    value->setFont(ui::Font::systemFontOfSize(14));
    page.addSubview(value);
    return value;
}

std::shared_ptr<ui::Button> addButton(ui::View& page, double x, double y, const char* title, const char* name,
                                      const ui::Color& colour) {
    auto button = ui::Button::create(ui::Rect(x, y, 136, 40));
    button->setName(name);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setBackgroundColor(colour);
    page.addSubview(button);
    return button;
}

}  // namespace

// Builds the page of the interface file; a friend, so it fills the outlets.
struct AccidentFourViewBuilder {
    static std::vector<std::shared_ptr<ui::View>> build(ui::Responder*) {
        auto page = AccidentFourView::initWithFrame(ui::Rect(0, 0, kPageWidth, 480));
        for (std::size_t i = 0; i < AccidentFourView::kPhotoCount; ++i) {
            // Column i % 3, row i / 3. The columns start at x 12, 116 and 220, so the last photo
            // ends at 316 of the 320 wide page. Index 4 is the middle photo of the second row, at
            // (116, 88).
            const double x = kPhotoGap + static_cast<double>(i % 3) * (kPhotoWidth + kPhotoGap) + 4;
            const double y = kPhotoGap + static_cast<double>(i / 3) * (kPhotoHeight + kPhotoGap);
            auto photo = ui::ImageView::create(ui::Rect(x, y, kPhotoWidth, kPhotoHeight));
            photo->setName("fourIMG" + std::to_string(i + 1));
            photo->setContentMode(ui::ContentMode::ScaleAspectFill);
            // ScaleAspectFill lets a picture overflow its frame; without clipping it would cover
            // the neighbouring photos.
            photo->setClipsToBounds(true);
            page->addSubview(photo);
            page->photos_[i] = photo;
        }
        page->fourLabel1_ = addField(*page, 0, "甲方车牌：", "fourLabel1");
        page->fourLabel2_ = addField(*page, 1, "甲方电话：", "fourLabel2");
        page->fourLabel3_ = addField(*page, 2, "乙方车牌：", "fourLabel3");
        page->fourLabel4_ = addField(*page, 3, "乙方电话：", "fourLabel4");
        page->fourAddressLabel_ = addField(*page, 4, "事故地点：", "fourAddressLabel");
        page->fourAddressLabel_->setNumberOfLines(2);
        // One line height for each of the five fields plus a gap: 176 + 150 + 20 = 346. A further
        // field needs the 5 raised, or the buttons would cover it.
        const double buttonsTop = kFieldsTop + 5 * kConfirmFieldHeight + 20;
        page->popBTN_ = addButton(*page, 16, buttonsTop, "上一步", "popBTN", ui::Color::grey255(160));
        page->sureBTN_ = addButton(*page, 168, buttonsTop, "确认提交", "sureBTN", ui::Color::rgb255(87, 189, 235));
        return {page};
    }
};

std::shared_ptr<AccidentFourView> AccidentFourView::initWithFrame(const ui::Rect& frame) {
    return adopt(new AccidentFourView(frame));
}

void AccidentFourView::registerInterfaceFile() {
    // loadFromInterfaceFile comes through here on each load, so the check keeps the builder from
    // being added twice.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName, &AccidentFourViewBuilder::build);
    }
}

std::shared_ptr<AccidentFourView> AccidentFourView::loadFromInterfaceFile(ui::Responder* owner) {
    registerInterfaceFile();
    return ui::NibRegistry::loadFirst<AccidentFourView>(kInterfaceFileName, owner);
}

// Doubles one digit: index 0 gives "11", index 5 gives "66". The index is not checked, and from 9
// upwards the character is no longer a digit.
std::string AccidentFourView::photoFileName(std::size_t index) {
    const char digit = static_cast<char>('1' + index);
    return std::string{digit, digit};
}

void AccidentFourView::showSavedPhotos() {
    const std::string folder = fnd::documentsDirectory();
    for (std::size_t i = 0; i < kPhotoCount; ++i) {
        // A slot is null when the page was not made by the interface file's builder.
        if (!photos_[i]) continue;
        auto picture = ui::Image::imageWithContentsOfFile(folder + "/" + photoFileName(i));
        // A null picture is set as well, so a repeated call drops a picture whose file has gone
        // since.
        photos_[i]->setImage(picture);
        photos_[i]->setHidden(picture == nullptr);
    }
}
