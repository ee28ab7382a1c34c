/*
 * Builds the parts of a news row once, then refills them as records are swapped in. A setter
 * stores its record, updates the texts it has values for and asks for a layout; those for news,
 * adverts, subjects and programmes also reload the picture. Picture loading and hiding both go
 * through the virtual image(), so a variant decides which stored record supplies the picture. The
 * measuring functions at the end keep no state and work only from their arguments.
 */
#include "app/news/rows/NewsPreview.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Advertising.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/PrivateRecords.h"
#include "platform/sdk/imagecache/WebImageViews.h"

namespace {

// The height measuring falls back to when a line count below one asks for
// no limit.
constexpr double kUnlimitedHeight = 2000;

// A line count of 0 means no limit, as textLbl_ uses it; character wrapping can break a line
// inside a word.
std::shared_ptr<ui::Label> makeLabel(const std::string& name, const ui::Color& color, double fontSize, int lines) {
    auto label = ui::Label::create();
    label->setName(name);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    return label;
}

}  // namespace

std::shared_ptr<NewsPreview> NewsPreview::initWithFrame(const ui::Rect& frame) { return adopt(new NewsPreview(frame)); }

std::shared_ptr<NewsPreview> NewsPreview::create(const ui::Rect& frame) { return initWithFrame(frame); }

void NewsPreview::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grey255(248));

    // Added first, so the button and its highlight lie behind the parts added after it. It gets no
    // frame here; layout has to give it one.
    bottomBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bottomBtn_->setName("bottomBtn");
    bottomBtn_->setBackgroundImage(ui::Image::imageNamed(kHighlightImage), ui::ControlState::Highlighted);
    addSubview(bottomBtn_);

    imgView_ = ui::ImageView::create(ui::Rect(8, 3, 80, 64));
    imgView_->setName("imgView");
    imgView_->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(imgView_);

    videoImageView_ = ui::ImageView::create(ui::Rect(0, 0, 25, 25));
    videoImageView_->setName("videoImageView");
    videoImageView_->setImage(ui::Image::imageNamed(kPlayImage));
    videoImageView_->setHidden(true);
    addSubview(videoImageView_);

    titleLbl_ = makeLabel("titleLbl", ui::Color::blackColor(), 14, 2);
    addSubview(titleLbl_);

    // Stays hidden until setNews shows it; the other setters leave its visibility alone.
    textLbl_ = makeLabel("textLbl", ui::Color::colorWithWhite(0.6, 1), 12, 0);
    textLbl_->setHidden(true);
    addSubview(textLbl_);

    timeLab_ = ui::Label::create();
    timeLab_->setName("timeLab");
    timeLab_->setBackgroundColor(ui::Color::clearColor());
    timeLab_->setTextColor(ui::Color::colorWithWhite(0.4, 1));
    timeLab_->setFont(ui::Font::systemFontOfSize(12));
    addSubview(timeLab_);

    // Sits on the last point of a 70-point row, at y 69, and takes the screen's width rather than
    // the row's.
    sectionLine_ = ui::ImageView::create(ui::Rect(0, kRowHeight - 1, kit::screenWidth(), 1));
    sectionLine_->setName("sectionLine");
    sectionLine_->setImage(ui::Image::imageNamed(kSectionLineImage));
    addSubview(sectionLine_);
}

// ---- records ----

void NewsPreview::setNews(std::shared_ptr<News> news) {
    // The record is stored before loadImg, because a variant's image() may read it. A null record,
    // or a missing field, gives empty text, so nothing from the previous record lingers in a
    // reused row.
    news_ = std::move(news);
    titleLbl_->setText(news_ ? news_->title.value_or("") : "");
    textLbl_->setText(news_ ? news_->content.value_or("") : "");
    textLbl_->setHidden(false);
    timeLab_->setText(news_ ? news_->date.value_or("") : "");
    loadImg();
    titleLbl_->sizeToFit();
    setNeedsLayout();
}

void NewsPreview::setAd(std::shared_ptr<Advertising> ad) {
    ad_ = std::move(ad);
    loadImg();
    setNeedsLayout();
}

void NewsPreview::setSubject(std::shared_ptr<Subject> subject) {
    subject_ = std::move(subject);
    // The two-line limit and tail truncation stay on the label afterwards; no other setter puts
    // character wrapping back.
    titleLbl_->setNumberOfLines(2);
    titleLbl_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    titleLbl_->setText(subject_ ? subject_->title.value_or("") : "");
    loadImg();
    setNeedsLayout();
}

void NewsPreview::setProgram(std::shared_ptr<Program> program) {
    program_ = std::move(program);
    loadImg();
    setNeedsLayout();
}

void NewsPreview::setChannelName(std::string name) {
    channelName_ = std::move(name);
    // Only the title changes here: the picture is not reloaded, so one set by an earlier record
    // remains.
    titleLbl_->setText(channelName_);
    setNeedsLayout();
}

void NewsPreview::setPrivateInfo(std::shared_ptr<PrivateInfo> info) {
    privateInfo_ = std::move(info);
    titleLbl_->setText(privateInfo_ ? privateInfo_->title : "");
    setNeedsLayout();
}

void NewsPreview::setPrivateComment(std::shared_ptr<PrivateComment> comment) {
    privateComment_ = std::move(comment);
    titleLbl_->setText(privateComment_ ? privateComment_->userName : "");
    textLbl_->setText(privateComment_ ? privateComment_->comment : "");
    // Replaces the unlimited line count from didCreate and stays in force for later records, news
    // included.
    textLbl_->setNumberOfLines(1);
    setNeedsLayout();
}

void NewsPreview::setPrivateEmail(std::shared_ptr<PrivateEmail> email) {
    privateEmail_ = std::move(email);
    titleLbl_->setText(privateEmail_ ? privateEmail_->title : "");
    textLbl_->setText(privateEmail_ ? privateEmail_->content : "");
    textLbl_->setNumberOfLines(1);
    setNeedsLayout();
}

void NewsPreview::loadImg() {
    const auto record = image();
    // A JSON null under "src" arrives as no text: the placeholder stays.
    const std::string address = record ? record->src.value_or("") : "";
    // Called even with an empty address, so a reused row does not keep the last record's picture.
    // The placeholder is read at this moment, so setDefaultImg has to come before the record
    // setter.
    sdk::setImageWithURL(imgView_, address, defaultImg_);
}

// ---- layout ----

void NewsPreview::layoutSubviews() {
    ui::View::layoutSubviews();
    // Decided again on each layout, which is why setters that change the record ask for one.
    imgView_->setHidden(image() == nullptr);
}

void NewsPreview::layoutAsPicture() {
    // The qualified call skips virtual dispatch: a variant whose own layoutSubviews calls this
    // method would otherwise recurse without end.
    NewsPreview::layoutSubviews();
    if (image()) imgView_->setFrame(bounds());
    bottomBtn_->setFrame(bounds());
    titleLbl_->setFrame(ui::Rect());
    textLbl_->setFrame(ui::Rect());
    timeLab_->setFrame(ui::Rect());
}

// ---- text measuring ----

ui::Size NewsPreview::string(std::string_view text, const ui::Font& font, double width, int maxLine,
                             ui::LineBreakMode mode, double* singleLine) {
    const double oneLine = ui::TextMetrics::sizeWithFont(text, font, width, mode).height;
    if (singleLine) *singleLine = oneLine;
    // With a line height of 17, a limit of 2 gives 34 points, while 0 or a negative limit gives
    // 2000.
    const double height = maxLine < 1 ? kUnlimitedHeight : maxLine * oneLine;
    return ui::TextMetrics::sizeWithFont(text, font, ui::Size(width, height), mode);
}

ui::Size NewsPreview::sizeWithlable(const ui::Label& label, double width, double* singleLine) {
    return string(label.text(), label.font(), width, label.numberOfLines(), label.lineBreakMode(), singleLine);
}

double NewsPreview::singleLineHeightWithlable(const ui::Label& label, double width) {
    // Measuring a space instead of the label's text gives a line height even when the label is
    // empty.
    return ui::TextMetrics::sizeWithFont(" ", label.font(), ui::Size(width, kUnlimitedHeight), label.lineBreakMode())
        .height;
}

long NewsPreview::maxLine(const ui::Label& label, double width) {
    const double oneLineWidth = ui::TextMetrics::sizeWithFont(label.text(), label.font()).width;
    // For text 250 wide in a width of 100, 2.5 + 2 is cut to 4, one more than the 3 lines plain
    // division needs; the spare leaves room for uneven breaks. The width must be above zero, as it
    // is the divisor.
    return static_cast<long>(oneLineWidth / width + 2);
}

ui::Size NewsPreview::sizeByLable(const ui::Label& label, double width) {
    // Uses the estimate in place of the label's own numberOfLines, which sizeWithlable obeys, so a
    // label limited to one line can still be measured at its full height.
    const long lines = maxLine(label, width);
    const double oneLine = ui::TextMetrics::sizeWithFont(label.text(), label.font(), width, label.lineBreakMode()).height;
    const double height = lines < 1 ? kUnlimitedHeight : static_cast<double>(lines) * oneLine;
    return ui::TextMetrics::sizeWithFont(label.text(), label.font(), ui::Size(width, height), label.lineBreakMode());
}
