#pragma once

#include <memory>
#include <optional>

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace ui

// What a favourites row tells its list.
class CollectionDelegate {
public:
    virtual ~CollectionDelegate() = default;
    virtual void tapCollect(const ui::IndexPath& indexPath) = 0;
    virtual void handleSwipe(ui::View& sliding, const ui::IndexPath& indexPath) = 0;
    virtual void deleteCellData(const ui::IndexPath& indexPath) = 0;
};

// A favourites row: picture, title and summary on a horizontal scroll view
// (`cellView`) that slides left as a whole to uncover the delete button
// lying under it at the right end.
class CollectionCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kHeight = 65;
    static constexpr double kOpenOffset = -65;
    static constexpr double kSlideSeconds = 0.2;

    static std::shared_ptr<CollectionCell> initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "CollectionCell"; }

    // Slides `sliding` to x (0 closed, kOpenOffset open) in 0.2 s.
    static void slide(ui::View& sliding, double x);

    const std::shared_ptr<ui::ImageView>& collect_image() const { return image_; }
    const std::shared_ptr<ui::Label>& collect_title() const { return title_; }
    const std::shared_ptr<ui::Label>& collect_content() const { return content_; }
    const std::shared_ptr<ui::View>& bgImage() const { return background_; }
    const std::shared_ptr<ui::ScrollView>& cellView() const { return cellView_; }
    const std::shared_ptr<ui::Button>& cell_del_btn() const { return deleteButton_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const ui::IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(ui::IndexPath value) { indexPath_ = value; }
    // The row slid open, for an owner that keeps it on the row; the list
    // screen keeps its own.
    const std::optional<ui::IndexPath>& showDeleteIndexPath() const { return showDeleteIndexPath_; }
    void setShowDeleteIndexPath(std::optional<ui::IndexPath> value) { showDeleteIndexPath_ = value; }
    std::shared_ptr<CollectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionDelegate> delegate) { delegate_ = std::move(delegate); }

    void swipedLeft();
    void swipedRight();
    void tapped();
    void deletePressed();

    // The row's swipes and tap go on while the list's own drag runs, so a
    // sideways swipe still reaches the row.
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }

protected:
    CollectionCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

private:
    void build();

    std::shared_ptr<ui::ScrollView> cellView_;
    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    ui::IndexPath indexPath_;
    std::optional<ui::IndexPath> showDeleteIndexPath_;
    std::weak_ptr<CollectionDelegate> delegate_;
};
