#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
}  // namespace ui
class KTCustomSiftView;

// What the filter menu tells its owner: the index of the chosen entry.
class KTCustomSiftViewDelegate {
public:
    virtual ~KTCustomSiftViewDelegate() = default;
    virtual void siftView(KTCustomSiftView& view, long didSelectedIndex) = 0;
};

// The filter menu of the flight screens: a 155-point panel of entries that
// drops from a button, over a clear backdrop that closes it on a tap. An
// entry tap tells the delegate and closes the menu. Entry buttons are
// tagged 1000 + index; an inactive entry takes no touches and shows at
// alpha 0.5. A new menu is built for each showing. Main thread.
class KTCustomSiftView : public ui::View, public ui::TableViewDelegate {
public:
    static constexpr double kPanelWidth = 155;
    static constexpr double kEntryHeight = 45;
    static constexpr double kTopInset = 10;
    static constexpr long kFirstTag = 1000;
    static constexpr double kFadeDuration = 0.3;
    static constexpr const char* kBackgroundImageName = "分类";

    // Screen wide and 0 high; an entry per title, with the image named by the
    // same index of `images` when there is one.
    static std::shared_ptr<KTCustomSiftView> create(const std::vector<std::string>& titles,
                                                    const std::vector<std::string>& images,
                                                    const std::shared_ptr<ui::View>& dependView);
    // initWithTitle:image:andDependView: the menu of titles and images that drops from dependView.
    static std::shared_ptr<KTCustomSiftView> initWithTitle(const std::vector<std::string>& titles,
                                                           const std::vector<std::string>& images,
                                                           const std::shared_ptr<ui::View>& dependView);
    std::string className() const override { return "KTCustomSiftView"; }

    // Covers the view, places the panel under the depend view's right side
    // and fades it in over 0.3 s.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Shrinks and fades out over 0.3 s, then leaves its superview.
    void hideList();
    // The backdrop's tap.
    void hideView() { hideList(); }
    void hideView(ui::GestureRecognizer&) { hideList(); }
    // An entry's touch-up-inside.
    void toClickButton(ui::Button& button);
    // An index without a button is ignored.
    void setInactiveButtonIndex(long index);
    void setActiveButtonIndex(long index);

    // The menu has no list of its own; a list that reports here is deselected.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    std::shared_ptr<KTCustomSiftViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KTCustomSiftViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ui::View> dependView() const { return dependView_.lock(); }
    const std::shared_ptr<ui::View>& clearView() const { return clearView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    const std::vector<std::string>& titleArr() const { return titleArr_; }
    std::shared_ptr<ui::Button> buttonAtIndex(long index) const;

protected:
    using ui::View::View;

private:
    void build(const std::vector<std::string>& images);

    std::weak_ptr<KTCustomSiftViewDelegate> delegate_;
    // Held weakly: the menu is usually a subview of the depend view's screen.
    std::weak_ptr<ui::View> dependView_;
    std::shared_ptr<ui::View> clearView_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> backImageView_;
    std::vector<std::string> titleArr_;
};
