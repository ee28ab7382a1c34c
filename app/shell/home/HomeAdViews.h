#pragma once

// The header views of the home page's advert blocks "pos2" to "pos5". Each
// is made with the screen's width and the height the home page chooses,
// lays its parts out once, and only changes its content later. A tap goes
// to the view's weak delegate with the advert record it shows; pictures
// load through the image service over a placeholder of the bundle.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class HomeAdView_twoDelegate {
public:
    virtual ~HomeAdView_twoDelegate() = default;
    virtual void toPushNextPage_two(const base::Dictionary& record) = 0;
};
class HomeAdView_threeDelegate {
public:
    virtual ~HomeAdView_threeDelegate() = default;
    virtual void toPushNextPage_three(const base::Dictionary& record) = 0;
};
class HomeAdView_fourDelegate {
public:
    virtual ~HomeAdView_fourDelegate() = default;
    virtual void toPushNextPage_four(const base::Dictionary& record) = 0;
};
class HomeAdView_fiveDelegate {
public:
    virtual ~HomeAdView_fiveDelegate() = default;
    virtual void toPushNextPage_five(const base::Dictionary& record) = 0;
    virtual void toPushMoreNewsView_five() = 0;
};

// What the four views share: the title style, the grey separator strip
// that blocks 3 to 5 begin with, plain tap buttons and picture loading.
class HomeAdViewBase : public ui::View {
public:
    // The first address of the record's "img", "" when there is none.
    static std::string getImageUrl_Currentpage(const base::Dictionary& record);

    const std::shared_ptr<ui::Label>& lineLabel() const { return lineLabel_; }

protected:
    explicit HomeAdViewBase(const ui::Rect& frame) : ui::View(frame) {}

    void addSeparatorStrip();
    std::shared_ptr<ui::Label> addTitleLabel(const std::string& name, const ui::Rect& frame);
    std::shared_ptr<ui::ImageView> addImageView(const std::string& name, const ui::Rect& frame,
                                                const std::string& placeholder);
    // A plain custom button over the content; `highlighted` gives it the
    // pressed background picture.
    template <class Owner>
    std::shared_ptr<ui::Button> addTapButton(const std::string& name, const ui::Rect& frame, bool highlighted,
                                             void (Owner::*action)(ui::Button&));
    static void loadImage(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                          const std::string& placeholder);
    double width() const { return bounds().size.width; }

private:
    std::shared_ptr<ui::Button> makeTapButton(const std::string& name, const ui::Rect& frame, bool highlighted);

    std::shared_ptr<ui::Label> lineLabel_;
};

template <class Owner>
std::shared_ptr<ui::Button> HomeAdViewBase::addTapButton(const std::string& name, const ui::Rect& frame,
                                                         bool highlighted, void (Owner::*action)(ui::Button&)) {
    auto button = makeTapButton(name, frame, highlighted);
    button->addTarget(sharedFromThis<Owner>(), action, ui::ControlEvent::TouchUpInside);
    return button;
}

// A block view with its own delegate protocol, held weakly.
template <class Delegate>
class HomeAdViewOf : public HomeAdViewBase {
public:
    std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Delegate> d) { delegate_ = std::move(d); }

protected:
    using HomeAdViewBase::HomeAdViewBase;
    // Tells the delegate, when it is still there.
    template <class Call>
    void tellDelegate(Call call) {
        if (auto d = delegate_.lock()) call(*d);
    }

private:
    std::weak_ptr<Delegate> delegate_;
};

// "pos2": the one-line strip, one advert at a time.
class HomeAdView_two : public HomeAdViewOf<HomeAdView_twoDelegate> {
public:
    // initWithFrame: the parts laid out once for the frame.
    static std::shared_ptr<HomeAdView_two> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<HomeAdView_two> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "HomeAdView_two"; }

    void bulidContentView_Dictionary(const base::Dictionary& record);
    const base::Dictionary& adDic() const { return adDic_; }

    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ui::ImageView>& leftImageV() const { return leftImageV_; }

protected:
    using HomeAdViewOf::HomeAdViewOf;
    void didCreate() override;

private:
    void onTap(ui::Button&);

    base::Dictionary adDic_;
    std::shared_ptr<ui::ImageView> leftImageV_;
    std::shared_ptr<ui::Label> rightLabel_;
};

// "pos3": two adverts side by side.
class HomeAdView_three : public HomeAdViewOf<HomeAdView_threeDelegate> {
public:
    static constexpr const char* kPlaceholder = "HomePage_defaultImage_3.png";

    // initWithFrame: the parts laid out once for the frame.
    static std::shared_ptr<HomeAdView_three> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<HomeAdView_three> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "HomeAdView_three"; }

    // Item 0 on the left; item 1 on the right when there are two (else the
    // right half keeps what it showed).
    void bulidContentView_Array(const base::Array& records);
    const base::Array& adArray() const { return adArray_; }

    const std::shared_ptr<ui::ImageView>& leftImageV() const { return leftImageV_; }
    const std::shared_ptr<ui::ImageView>& rightImageV() const { return rightImageV_; }
    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }

protected:
    using HomeAdViewOf::HomeAdViewOf;
    void didCreate() override;

private:
    void onTap(ui::Button& button);

    base::Array adArray_;
    std::shared_ptr<ui::ImageView> leftImageV_, rightImageV_;
    std::shared_ptr<ui::Label> leftLabel_, rightLabel_;
};

// "pos4": one picture with its title.
class HomeAdView_four : public HomeAdViewOf<HomeAdView_fourDelegate> {
public:
    static constexpr const char* kPlaceholder = "HomePage_defaultImage_4.png";

    // initWithFrame: the parts laid out once for the frame.
    static std::shared_ptr<HomeAdView_four> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<HomeAdView_four> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "HomeAdView_four"; }

    void bulidContentView_Dictionary(const base::Dictionary& record);
    const base::Dictionary& adDic() const { return adDic_; }

    const std::shared_ptr<ui::ImageView>& adImageView() const { return adImageView_; }
    const std::shared_ptr<ui::Label>& adTitleLabel() const { return adTitleLabel_; }

protected:
    using HomeAdViewOf::HomeAdViewOf;
    void didCreate() override;

private:
    void onTap(ui::Button&);

    base::Dictionary adDic_;
    std::shared_ptr<ui::ImageView> adImageView_;
    std::shared_ptr<ui::Label> adTitleLabel_;
};

// "pos5": the "新闻汇" block with one item and three pictures, or the
// heading alone above the rows of "pos6".
class HomeAdView_five : public HomeAdViewOf<HomeAdView_fiveDelegate> {
public:
    static constexpr const char* kPlaceholder = "HomePage_defaultImage_5.png";
    static constexpr const char* kHeading = "新闻汇";

    // initWithFrame: the parts laid out once for the frame.
    static std::shared_ptr<HomeAdView_five> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<HomeAdView_five> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "HomeAdView_five"; }

    // Shows the line, the title and the first three pictures.
    void bulidContentView_Dictionary(const base::Dictionary& record);
    // Hides them again: the heading and the more button stay.
    void signeDisplayHeader();
    const base::Dictionary& adDic() const { return adDic_; }
    // Element `index` of the record's "img" as text, "" when shorter.
    std::string getImageUrl_Currentpage(std::size_t index) const;

    const std::shared_ptr<ui::Label>& headingLabel() const { return headingLabel_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ui::ImageView>& lineImage() const { return lineImage_; }
    const std::shared_ptr<ui::Label>& adTitleLabel() const { return adTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& adImageView(std::size_t i) const { return adImageViews_[i]; }
    const std::shared_ptr<ui::ImageView>& adImageView_1() const { return adImageViews_[0]; }
    const std::shared_ptr<ui::ImageView>& adImageView_2() const { return adImageViews_[1]; }
    const std::shared_ptr<ui::ImageView>& adImageView_3() const { return adImageViews_[2]; }

protected:
    using HomeAdViewOf::HomeAdViewOf;
    void didCreate() override;

private:
    void onItem(ui::Button&);
    void onMore(ui::Button&);
    void showItem(bool shown);

    base::Dictionary adDic_;
    std::shared_ptr<ui::Label> headingLabel_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::ImageView> lineImage_;
    std::shared_ptr<ui::Label> adTitleLabel_;
    std::shared_ptr<ui::ImageView> adImageViews_[3];
    std::shared_ptr<ui::Button> itemButton_;
};
