/*
 * Two plain view classes that keep references to the parts of a refresh header and a refresh
 * footer. They create no parts, place none and react to no scrolling; an owner builds the parts,
 * stores them through the setters and reads them back to update them. The classes share no base
 * beyond ui::View, so code written for one does not accept the other.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Holders of the four parts of a refresh header (indicator, status,
// last-update text, arrow) that an owner lays out and drives itself.
class TableHeaderView : public ui::View {
public:
    // Without an argument the frame is empty, and the owner has to size the view later.
    static std::shared_ptr<TableHeaderView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TableHeaderView"; }

    // Null until the owner has set a part, so check before use; the same holds for the other
    // getters of both classes.
    const std::shared_ptr<ui::ImageView>& refreshIndicator() const { return refreshIndicator_; }
    // Stores the pointer and nothing more: the owner adds the part as a subview itself, and takes
    // a replaced one out of the view tree. Passing null clears the reference.
    void setRefreshIndicator(std::shared_ptr<ui::ImageView> view) { refreshIndicator_ = std::move(view); }
    const std::shared_ptr<ui::Label>& refreshStatusLabel() const { return refreshStatusLabel_; }
    void setRefreshStatusLabel(std::shared_ptr<ui::Label> view) { refreshStatusLabel_ = std::move(view); }
    const std::shared_ptr<ui::Label>& refreshLastUpdatedTimeLabel() const { return refreshLastUpdatedTimeLabel_; }
    void setRefreshLastUpdatedTimeLabel(std::shared_ptr<ui::Label> view) {
        refreshLastUpdatedTimeLabel_ = std::move(view);
    }
    const std::shared_ptr<ui::ImageView>& refreshArrowImageView() const { return refreshArrowImageView_; }
    void setRefreshArrowImageView(std::shared_ptr<ui::ImageView> view) { refreshArrowImageView_ = std::move(view); }

protected:
    using ui::View::View;

private:
    // An image view, not an activity indicator, so it has no start or stop of its own and the
    // owner must turn it.
    std::shared_ptr<ui::ImageView> refreshIndicator_;
    std::shared_ptr<ui::Label> refreshStatusLabel_;
    std::shared_ptr<ui::Label> refreshLastUpdatedTimeLabel_;
    std::shared_ptr<ui::ImageView> refreshArrowImageView_;
};

// The same four parts for a footer.
class TableFoodView : public ui::View {
public:
    static std::shared_ptr<TableFoodView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TableFoodView"; }

    const std::shared_ptr<ui::ImageView>& refreshIndicatorF() const { return refreshIndicatorF_; }
    // As in the header, storing a part does not show it.
    void setRefreshIndicatorF(std::shared_ptr<ui::ImageView> view) { refreshIndicatorF_ = std::move(view); }
    const std::shared_ptr<ui::Label>& refreshStatusLabelF() const { return refreshStatusLabelF_; }
    void setRefreshStatusLabelF(std::shared_ptr<ui::Label> view) { refreshStatusLabelF_ = std::move(view); }
    const std::shared_ptr<ui::Label>& refreshLastUpdatedTimeLabelF() const { return refreshLastUpdatedTimeLabelF_; }
    void setRefreshLastUpdatedTimeLabelF(std::shared_ptr<ui::Label> view) {
        refreshLastUpdatedTimeLabelF_ = std::move(view);
    }
    const std::shared_ptr<ui::ImageView>& refreshArrowImageViewF() const { return refreshArrowImageViewF_; }
    void setRefreshArrowImageViewF(std::shared_ptr<ui::ImageView> view) { refreshArrowImageViewF_ = std::move(view); }

protected:
    using ui::View::View;

private:
    // Shared ownership: a part removed from its superview stays alive while it is held here.
    std::shared_ptr<ui::ImageView> refreshIndicatorF_;
    std::shared_ptr<ui::Label> refreshStatusLabelF_;
    std::shared_ptr<ui::Label> refreshLastUpdatedTimeLabelF_;
    std::shared_ptr<ui::ImageView> refreshArrowImageViewF_;
};
