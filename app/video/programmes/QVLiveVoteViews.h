#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class QVLiveVoteOptionItemViewDelegate {
public:
    virtual ~QVLiveVoteOptionItemViewDelegate() = default;
    virtual void voteOptionItemViewClicked(long index) = 0;
};

// One answer to choose, 320 × 40: the check image, the answer's letter
// ("A" to "D", then "X"), its text and a clear button over the row that is
// off while the row is chosen.
class QVLiveVoteOptionItemView : public ui::View {
public:
    static std::shared_ptr<QVLiveVoteOptionItemView> create(const ui::Rect& frame);
    std::string className() const override { return "QVLiveVoteOptionItemView"; }

    void setOptionTitle(const std::string& title, long index);
    void setSelected(bool selected);
    void itemClicked(ui::Button& sender);
    std::shared_ptr<QVLiveVoteOptionItemViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLiveVoteOptionItemViewDelegate> delegate) { delegate_ = std::move(delegate); }

    static std::string letterForIndex(long index);

    bool selected() const { return selected_; }
    long index() const { return index_; }
    const std::shared_ptr<ui::Label>& optionLabel() const { return optionLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& btn() const { return btn_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> optionLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> btn_;
    std::weak_ptr<QVLiveVoteOptionItemViewDelegate> delegate_;
    bool selected_ = false;
    long index_ = 0;
};

// One answer of the result, 40 high: its colour square, text and share in
// percent with two decimals.
class QVLiveVoteOptionResultView : public ui::View {
public:
    static std::shared_ptr<QVLiveVoteOptionResultView> create(const ui::Rect& frame);
    std::string className() const override { return "QVLiveVoteOptionResultView"; }

    void setResultTitle(const std::string& title, double percent, const ui::Color& color);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& percentLabel() const { return percentLabel_; }
    const std::shared_ptr<ui::View>& imgView() const { return imgView_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::View> imgView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> percentLabel_;
};
