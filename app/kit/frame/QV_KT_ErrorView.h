#pragma once

#include <memory>

#include "app/network/RequestParameterModel.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

// The full-page error state of a screen without data: a picture of the
// error type, a hint line and the "再试一次" (retry) and "返回首页" (back)
// buttons whose actions come from the failed request's error record.
//
// Types: 0 no network (a centred retry when the record has a retry action,
// never a back button), 1 the request failed (retry on the left and back on
// the right, each only when its action is set), 2 no data (no buttons).
// A shown error is not replaced by another error; only "no data" goes over
// it. The record holds its target weakly, so a page that has gone gets no
// action.
class QV_KT_ErrorView : public ui::View {
public:
    enum Type : long { kNoNetwork = 0, kRequestFailed = 1, kNoData = 2 };

    // initWithFrame: — built hidden-less; the presenter hides it first.
    static std::shared_ptr<QV_KT_ErrorView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QV_KT_ErrorView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "QV_KT_ErrorView"; }

    // Shows a type with the request's error record (none for "no data").
    // A type outside 0-2 changes nothing.
    void showErrorViewType(long type, std::shared_ptr<ErrorParameterModel> parameter);
    // Drops the record and hides the view.
    void hiddenPublicErrorView();
    // The button actions: when the target is alive, the action is set and the
    // target answers it, the view hides and the action runs with its argument.
    void refreshButtonClick();
    void backButtonClick();

    const std::shared_ptr<ErrorParameterModel>& parameterModel() const { return parameterModel_; }
    const std::shared_ptr<ui::ImageView>& errorImage() const { return errorImage_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

protected:
    explicit QV_KT_ErrorView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> makeButton(const std::string& title, const ui::Rect& frame,
                                           void (QV_KT_ErrorView::*action)());
    ui::Rect leftPlace() const;
    ui::Rect rightPlace() const;
    ui::Rect centredPlace() const;

    std::shared_ptr<ErrorParameterModel> parameterModel_;
    std::shared_ptr<ui::ImageView> errorImage_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> refreshButton_;
    std::shared_ptr<ui::Button> backButton_;
};

// Puts the error view on a failed page.
class QV_displayView {
public:
    // The page is the target of the request's error record: a view is covered
    // whole; a screen's view is covered below its bar (from the top when the
    // request's navType is 1 or 2, else below 64 points from system 7 and 44
    // before). Every call adds a new error view, shown with the type (types
    // 0 and 1 with the request's error record, 2 without; any other type
    // leaves it hidden). Nothing when the record names no page.
    static std::shared_ptr<QV_KT_ErrorView> displayErrorViewWhModel(const RequestParameterModel& model, long type);
};
