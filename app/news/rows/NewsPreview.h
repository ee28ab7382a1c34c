#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

class Advertising;
class ImageShow;
class News;
class Subject;
class PrivateComment;
class PrivateEmail;
class PrivateInfo;
// The programme teaser record of the video library, named here only as
// what a row may hold; ProgramView shows its picture.
class Program;

// The base of every news row: a picture, a title, a digest, a time and a
// play mark laid over a full-size tap button whose highlighted background
// lights the whole row. The variants (NewsRowViews.h) choose which record's
// picture they show (image()) and place the parts in layoutSubviews().
//
// A host makes one variant per reusable cell, points its tap button at the
// host with assignTarget(), and afterwards only swaps the record with the
// setter that fits and puts the row index into bottomBtn()'s tag. Each
// setter keeps its record (dropping the one before) and asks for a layout.
// The private-notice setters and the text-measuring class methods serve the
// user centre's notice views, which derive from this view too.
class NewsPreview : public ui::View {
public:
    static constexpr const char* kHighlightImage = "Infor_listHighlight_Image.png";
    static constexpr const char* kPlayImage = "btn_play.png";
    static constexpr const char* kSectionLineImage = "Public-segmentationLine.png";
    // The placeholder of the variants whose picture spans two rows.
    static constexpr const char* kTwoRowPlaceholder = "default_tworow.png";
    static constexpr double kRowHeight = 70;

    static std::shared_ptr<NewsPreview> create(const ui::Rect& frame);
    // initWithFrame: the title, text and picture views.
    static std::shared_ptr<NewsPreview> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "NewsPreview"; }

    // ---- records ----
    const std::shared_ptr<News>& news() const { return news_; }
    void setNews(std::shared_ptr<News> news);
    const std::shared_ptr<Advertising>& ad() const { return ad_; }
    void setAd(std::shared_ptr<Advertising> ad);
    const std::shared_ptr<Subject>& subject() const { return subject_; }
    void setSubject(std::shared_ptr<Subject> subject);
    const std::shared_ptr<Program>& program() const { return program_; }
    void setProgram(std::shared_ptr<Program> program);
    const std::string& channelName() const { return channelName_; }
    void setChannelName(std::string name);
    const std::shared_ptr<PrivateInfo>& privateInfo() const { return privateInfo_; }
    void setPrivateInfo(std::shared_ptr<PrivateInfo> info);
    const std::shared_ptr<PrivateComment>& privateComment() const { return privateComment_; }
    void setPrivateComment(std::shared_ptr<PrivateComment> comment);
    const std::shared_ptr<PrivateEmail>& privateEmail() const { return privateEmail_; }
    void setPrivateEmail(std::shared_ptr<PrivateEmail> email);

    // The picture record the row shows; none in the base view.
    virtual std::shared_ptr<ImageShow> image() const { return nullptr; }
    // Gives image()'s address (empty when it has none) and the placeholder
    // to the picture service: the placeholder shows until the picture comes.
    void loadImg();

    // Makes `action` of `target` the one action of a tap on the row: every
    // earlier touch-up-inside action of the tap button goes first.
    template <class T, class U, class A>
    void assignTarget(const std::shared_ptr<T>& target, A U::*action) {
        bottomBtn_->removeTarget(nullptr, ui::ControlEvent::TouchUpInside);
        bottomBtn_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    }

    // Hides the picture when image() is none, shows it otherwise; the
    // variants call it first and then place their parts.
    void layoutSubviews() override;

    // ---- text measuring (points) ----
    // The text's size wrapped to `width` within `maxLine` lines (no limit
    // but 2000 points below one line); the height of one line (the text
    // measured on one line for the width) goes to `singleLine` when given.
    static ui::Size string(std::string_view text, const ui::Font& font, double width, int maxLine,
                           ui::LineBreakMode mode, double* singleLine = nullptr);
    // The same with the label's text, font, line count and break mode.
    static ui::Size sizeWithlable(const ui::Label& label, double width, double* singleLine = nullptr);
    // The height of one space in the label's font.
    static double singleLineHeightWithlable(const ui::Label& label, double width);
    // The estimated line count: the text's one-line width over the width,
    // plus 2, cut to a whole number.
    static long maxLine(const ui::Label& label, double width);
    // The text's size within the estimated line count (as maxLine) of
    // one-line heights.
    static ui::Size sizeByLable(const ui::Label& label, double width);

    // ---- parts ----
    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<ui::Label>& textLbl() const { return textLbl_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const ui::ImagePtr& defaultImg() const { return defaultImg_; }
    void setDefaultImg(ui::ImagePtr image) { defaultImg_ = std::move(image); }
    const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }
    const std::shared_ptr<ui::ImageView>& videoImageView() const { return videoImageView_; }
    const std::shared_ptr<ui::Label>& timeLab() const { return timeLab_; }
    const std::shared_ptr<ui::ImageView>& sectionLine() const { return sectionLine_; }

protected:
    explicit NewsPreview(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

    // The tap button over the whole row, and the text parts out of sight:
    // the layout of the variants whose picture fills the row.
    void layoutAsPicture();

private:
    std::shared_ptr<ui::Label> titleLbl_;
    std::shared_ptr<ui::Label> textLbl_;
    std::shared_ptr<ui::ImageView> imgView_;
    ui::ImagePtr defaultImg_;
    std::shared_ptr<Advertising> ad_;
    std::shared_ptr<News> news_;
    std::shared_ptr<Subject> subject_;
    std::shared_ptr<PrivateInfo> privateInfo_;
    std::shared_ptr<PrivateComment> privateComment_;
    std::shared_ptr<PrivateEmail> privateEmail_;
    std::shared_ptr<Program> program_;
    std::shared_ptr<ui::Button> bottomBtn_;
    std::shared_ptr<ui::ImageView> videoImageView_;
    std::shared_ptr<ui::Label> timeLab_;
    std::string channelName_;
    std::shared_ptr<ui::ImageView> sectionLine_;
};
