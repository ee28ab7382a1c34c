/*
 * Gives the inherited refresh header a delegate type of its own. The protected overrides are the
 * link: they answer from the weak pointer stored here, so an owner must set its delegate through
 * this class's setDelegate for refreshes to reach it.
 */
#pragma once

#include "app/kit/lists/GlimRefreshTableHeaderView.h"

// Needed ahead of the protocol, whose methods take the view by reference, while the view in turn
// stores a pointer to the protocol.
class GlimRefreshNewTableHeaderView;

// The twin protocol of GlimRefreshTableHeaderDelegate, for the traffic screens.
class GlimRefreshNewTableHeaderDelegate {
public:
    virtual ~GlimRefreshNewTableHeaderDelegate() = default;
    virtual void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) {}
    virtual bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) { return false; }
    virtual base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) {
        return base::Date();
    }
    // A delegate that can give a date must override this as well, because
    // delegateAnswersLastUpdated passes this answer on.
    virtual bool respondsToLastUpdated() const { return false; }
};

// GlimRefreshTableHeaderView's behaviour, layout, texts, pictures and
// setting key, answering to its own delegate protocol.
class GlimRefreshNewTableHeaderView : public GlimRefreshTableHeaderView {
public:
    static std::shared_ptr<GlimRefreshNewTableHeaderView> create(const ui::Rect& frame,
                                                                 std::int32_t positionStyle = glim_position::kHeader);
    // initWithFrame:PostionStyle: the view laid out for the position style.
    static std::shared_ptr<GlimRefreshNewTableHeaderView> initWithFrame(const ui::Rect& frame,
                                                                        std::int32_t positionStyle);
    std::string className() const override { return "GlimRefreshNewTableHeaderView"; }

    std::shared_ptr<GlimRefreshNewTableHeaderDelegate> delegate() const { return newDelegate_.lock(); }
    void setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate> delegate) { newDelegate_ = std::move(delegate); }

protected:
    using GlimRefreshTableHeaderView::GlimRefreshTableHeaderView;
    // Tests for the owner without taking a share in it; code that goes on to call the delegate
    // should lock it through delegate() instead.
    bool delegateAlive() const override { return !newDelegate_.expired(); }
    void delegateDidTriggerRefresh() override;
    bool delegateIsLoading() override;
    bool delegateAnswersLastUpdated() const override;

private:
    // Weak, so that the header does not keep its owner alive when the owner also holds the header.
    std::weak_ptr<GlimRefreshNewTableHeaderDelegate> newDelegate_;
};
