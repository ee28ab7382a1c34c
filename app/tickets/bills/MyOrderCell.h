#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// What a bill row tells the list that owns it.
class MyOrderCellDelegate {
public:
    virtual ~MyOrderCellDelegate() = default;
    virtual void deleteCellData(const ui::IndexPath& indexPath) = 0;
    virtual void handleSwipe(ui::View& card, const ui::IndexPath& indexPath) = 0;
    virtual void tapCollect(const ui::IndexPath& indexPath) = 0;
};

// A bill row, 70 high: the source icon, the order title, time, amount and
// state text on a card (`cellView`) that slides left as a whole to uncover
// the delete button lying under it at the right end. Without a delegate
// (the statement's rows) its swipes and taps only slide its own card.
class MyOrderCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kHeight = 70;
    static constexpr double kWidth = 320;
    static constexpr double kOpenOffset = -70;
    static constexpr double kSlideSeconds = 0.2;
    // The height a card takes when a right swipe, a tap, a drag on the list
    // or the delete button slides it back; a card closed by another row's
    // opening keeps kHeight.
    static constexpr double kSlidBackHeight = 72;

    static std::shared_ptr<MyOrderCell> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "MyOrderCell"; }

    // Slides `card` to `frame` in 0.2 s; `done` runs when the slide has
    // ended.
    static void slide(ui::View& card, const ui::Rect& frame, std::function<void()> done = {});
    // The card open (the delete button uncovered), and closed at a height.
    static ui::Rect openFrame(const ui::View& card) { return {kOpenOffset, card.frame().origin.y, kWidth, kHeight}; }
    static ui::Rect closedFrame(double height) { return {0, 0, kWidth, height}; }

    const std::shared_ptr<ui::ScrollView>& cellView() const { return cellView_; }
    const std::shared_ptr<ui::ImageView>& singlineImage() const { return singlineImage_; }
    const std::shared_ptr<ui::ImageView>& image_type() const { return imageType_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& time() const { return time_; }
    const std::shared_ptr<ui::Label>& money() const { return money_; }
    const std::shared_ptr<ui::Label>& order_type() const { return orderType_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }
    // The source's name ("电影", "客运", "充值"): the list sets its text,
    // but the label lies on no view, since the card has no place for it.
    const std::shared_ptr<ui::Label>& image_type_name() const { return imageTypeName_; }

    const ui::IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(ui::IndexPath value) { indexPath_ = value; }
    std::shared_ptr<MyOrderCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyOrderCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The recognisers' and the button's actions.
    void handleSwipeFrom();   // left
    void handleSwipeFrom1();  // right
    void tapAction();
    void deleteCell();

    // A row's swipes and tap go on while the list's own drag runs, so a
    // sideways swipe still reaches the row.
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }

protected:
    MyOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

private:
    void build();
    std::shared_ptr<ui::Label> addLabel(const char* name, const ui::Rect& frame, double fontSize,
                                        const ui::Color& colour);

    std::shared_ptr<ui::ScrollView> cellView_;
    std::shared_ptr<ui::ImageView> singlineImage_;
    std::shared_ptr<ui::ImageView> imageType_;
    std::shared_ptr<ui::Label> name_, time_, money_, orderType_;
    std::shared_ptr<ui::Button> deleteBtn_;
    std::shared_ptr<ui::Label> imageTypeName_;
    ui::IndexPath indexPath_;
    std::weak_ptr<MyOrderCellDelegate> delegate_;
};
