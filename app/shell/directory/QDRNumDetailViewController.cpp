/*
 * Builds the whole screen once, in viewDidLoad, from the entry in allDic_, so setAllDic has to run
 * before the view loads. The scroll view is made first because the three block methods add their
 * views to it. The header and phone blocks sit at fixed offsets, while the introduction block
 * measures its text and returns its bottom edge, which sets the scrolling height. Labels keep the
 * text they got at loading, whereas callPhone reads the entry again at each tap and hands the
 * number to caller_.
 */
#include "app/shell/directory/QDRNumDetailViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/shell/directory/DirectoryRows.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Used for the captions and the hotline number; the service's name and the introduction text are
// black.
const ui::Color kSoftGrey = ui::Color::colorWithWhite(0.4, 1);

std::shared_ptr<ui::View> whiteBlock(const char* name, const ui::Rect& frame) {
    auto block = ui::View::create(frame);
    block->setName(name);
    block->setBackgroundColor(ui::Color::whiteColor());
    return block;
}

std::shared_ptr<ui::Label> detailLabel(const char* name, const ui::Rect& frame, const ui::Font& font,
                                       const ui::Color& colour, std::string text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(font);
    label->setTextColor(colour);
    label->setText(std::move(text));
    return label;
}

}  // namespace

std::shared_ptr<QDRNumDetailViewController> QDRNumDetailViewController::create() {
    return std::shared_ptr<QDRNumDetailViewController>(new QDRNumDetailViewController());
}

void QDRNumDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    directory::useDetailBar(*navBackView_, *leftButton_);
    leftButton_->setHidden(false);

    // The scroll view starts below the bar and takes the rest of the height, so the block offsets
    // count from the bar's lower edge.
    const double top = ios7Hight_ + kit::kBarHeight;
    const ui::Size size = view()->bounds().size;
    mainView_ = ui::ScrollView::create(ui::Rect(0, top, size.width, size.height - top));
    mainView_->setName("mainView");
    mainView_->setBackgroundColor(ui::Color::grey255(248));
    view()->addSubview(mainView_);

    // The header and phone blocks are 320 points wide on every screen; the
    // introduction block spans the whole width.
    addHeaderBlock(kBlockWidth);
    addPhoneBlock(kBlockWidth);
    const double bottom = addIntroductionBlock(size.width);
    // Leaves 40 points free under the last block. An empty introduction ends at 130 + 50 = 180,
    // which gives a content height of 220.
    mainView_->setContentSize(ui::Size(320, bottom + 40));
}

void QDRNumDetailViewController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    // Begin and end must pass the same page name to pair up, so both take it from className().
    sdk::AppAnalytics::beginLogPageView(className());
}

void QDRNumDetailViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Covers 0 to 70, with the line picture in its last 5 points. The phone block starts at 75, which
// leaves a 5-point strip of the grey background between them.
void QDRNumDetailViewController::addHeaderBlock(double width) {
    auto header = whiteBlock("header", ui::Rect(0, 0, width, 70));
    header->addSubview(directory::logoView(allDic_, ui::Rect(15, 17, 36, 36), directory::LogoPlaceholder::None));
    header->addSubview(detailLabel("title", ui::Rect(66, 22, 200, 25), ui::Font::boldSystemFontOfSize(18),
                                   ui::Color::blackColor(), directory::plainText(allDic_, "title")));
    header->addSubview(directory::pictureView("numberSense_lineDetailDown.png", ui::Rect(0, 65, width, 5)));
    mainView_->addSubview(header);
}

void QDRNumDetailViewController::addPhoneBlock(double width) {
    // Covers 75 to 125, so kIntroTop at 130 keeps the same 5-point gap. A change of height here
    // has to move kIntroTop too.
    auto phone = whiteBlock("phone", ui::Rect(0, 75, width, 50));
    phone->addSubview(
        detailLabel("hotline", ui::Rect(15, 5, 200, 20), ui::Font::systemFontOfSize(16), kSoftGrey, "热线电话:"));
    phone->addSubview(detailLabel("tell", ui::Rect(15, 25, 200, 20), ui::Font::boldSystemFontOfSize(16), kSoftGrey,
                                  directory::plainText(allDic_, "tell")));
    auto callButton = ui::Button::create(ui::Rect(270, 7, 30, 30));
    callButton->setName("call");
    callButton->setImage(ui::Image::imageNamed("numberSense_nextDetail.png"), ui::ControlState::Normal);
    callButton->addTarget(sharedFromThis<QDRNumDetailViewController>(), &QDRNumDetailViewController::callPhone,
                          ui::ControlEvent::TouchUpInside);
    phone->addSubview(callButton);
    phone->addSubview(directory::pictureView("numberSense_lineDetailup.png", ui::Rect(0, 45, width, 5)));
    mainView_->addSubview(phone);
}

double QDRNumDetailViewController::addIntroductionBlock(double width) {
    const std::string intro = directory::plainText(allDic_, "intro");
    const ui::Font font = ui::Font::systemFontOfSize(16);
    // Wraps the text at the label's own width and in the label's own font; measuring with other
    // values would give a height that doesn't fit the drawn text. The 200000 leaves the height
    // practically unbounded.
    const double h =
        ui::TextMetrics::sizeWithFont(intro, font, ui::Size(kIntroWidth, 200000), ui::LineBreakMode::WordWrap).height;
    // A measured height of 100 gives a label of 120 and a block of 40 + 120 = 160, so the block
    // ends at 290.
    const double labelHeight = std::max(30.0, h + 20);
    // The block holds the whole label (it starts 40 points down), so a long
    // introduction never runs out of its white block; an empty one keeps the
    // least height.
    const double blockHeight = intro.empty() ? kLeastIntroHeight : std::max(kLeastIntroHeight, 40 + labelHeight);
    auto block = whiteBlock("introduction", ui::Rect(0, kIntroTop, width, blockHeight));
    block->addSubview(detailLabel("introTitle", ui::Rect(15, 10, 200, 20), font, kSoftGrey, "简介:"));
    auto text = detailLabel("intro", ui::Rect(15, 40, kIntroWidth, labelHeight), font, ui::Color::blackColor(), intro);
    // Zero lines means no limit; a label otherwise shows a single line.
    text->setNumberOfLines(0);
    block->addSubview(text);
    mainView_->addSubview(block);
    return block->frame().maxY();
}

// Takes the number from the entry, not from the "tell" label.
void QDRNumDetailViewController::callPhone(ui::Control&) { caller_.call(directory::textOf(allDic_, "tell"), *view()); }
