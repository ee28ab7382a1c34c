#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "app/settings/skins/DisplayHuanFuView.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"

class VoteidPageControl;
namespace ui {
class Label;
}

// The skin chooser, titled with the current skin's name ("换肤" for a number
// without one): three pages side by side in a paging scroll view, one per
// skin with its preview and its apply button, opening on the current
// skin's page, and the page control under them following the visible page.
// The title keeps naming the skin in use while the pages turn. Applying
// another skin than the one chosen writes the skin file, posts
// kThemeDidChangeNotification and pops; applying the chosen one does
// nothing.
class HuanFuNewViewController : public kit::BaseScreen,
                                public DisplayHuanFuViewDelegate,
                                public ui::ScrollViewDelegate {
public:
    static constexpr const char* kTitle = "换肤";
    static constexpr int kSkinCount = 3;

    static std::shared_ptr<HuanFuNewViewController> create();
    std::string className() const override { return "HuanFuNewViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void popSuperView();
    void setCurrentTitle(int skin);
    void changeHuanfu(ui::Button& sender) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The preview picture of a skin's page.
    static std::string previewImageName(int skin);

    // The skin file as read at opening.
    const base::Dictionary& huanFuDic() const { return huanFuDic_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<VoteidPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::ScrollView>& pagesView() const { return pagesView_; }
    // The chooser's list of pages, one per skin in skin order.
    const std::vector<std::shared_ptr<DisplayHuanFuView>>& myArray() const { return myArray_; }

protected:
    HuanFuNewViewController() : kit::BaseScreen("") {}

private:
    void buildPages();
    // The page control's centre y: the view's height less 50, in the view's own coordinates.
    double pageControlCentreY();
    // The skin the file named at opening (`huanFuDic`'s "Key").
    int chosenSkin() const;
    // The visible page's skin in the page control (the title stays).
    void showPage(int skin);

    base::Dictionary huanFuDic_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<VoteidPageControl> pageControl_;
    std::shared_ptr<ui::ScrollView> pagesView_;
    std::vector<std::shared_ptr<DisplayHuanFuView>> myArray_;
};
