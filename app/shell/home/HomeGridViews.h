#pragma once

// The small views of the module grid: the unread-count badge, the holder of
// a module list and the icon tile chosen by its title.

#include <cstdint>
#include <memory>
#include <string>

#include "app/storage/WSOperation.h"
#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The unread private-notice count of the signed-in user ("GetMyNotice" of
// the old web service), as a red number badge; hidden when there is none.
class HomeModuleView : public ui::View, public WSOperationDelegate {
public:
    static constexpr std::int32_t kGetMyNoticeType = 28;

    static std::shared_ptr<HomeModuleView> initWithFrame(const ui::Rect& frame);
    ~HomeModuleView() override;
    std::string className() const override { return "HomeModuleView"; }

    // Cancels a request still running, then asks again, or hides the badge
    // when nobody is signed in.
    void updatePrivateNum();

    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    const std::shared_ptr<ui::ImageView>& privateNumImage() const { return privateNumImage_; }
    const std::shared_ptr<ui::Label>& privateNumLab() const { return privateNumLab_; }
    // Held for whoever sets it; the view itself never calls it.
    std::shared_ptr<void> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<void> delegate) { delegate_ = std::move(delegate); }

protected:
    explicit HomeModuleView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void hideBadge();
    void cancelRequest();

    std::shared_ptr<ui::ImageView> privateNumImage_;
    std::shared_ptr<ui::Label> privateNumLab_;
    std::weak_ptr<void> delegate_;
    std::uint64_t runningRequest_ = 0;
};

// Keeps a module list; draws nothing of it.
class HomeDisplayModelView : public ui::View {
public:
    static std::shared_ptr<HomeDisplayModelView> create(const ui::Rect& frame);
    std::string className() const override { return "HomeDisplayModelView"; }

    // Keeps the list as the one element of modelArray, then builds the
    // content.
    void displayModelView_Array(const base::Array& modules);
    // Draws nothing of the kept list.
    void bulidContentView() {}
    const base::Array& modelArray() const { return modelArray_; }

protected:
    explicit HomeDisplayModelView(const ui::Rect& frame) : ui::View(frame) {}

private:
    base::Array modelArray_;
};

class ToChangeOperationDelegate {
public:
    virtual ~ToChangeOperationDelegate() = default;
    virtual void ToPushNextView(const std::string& title) = 0;
};

// An icon tile whose picture is chosen by its title from the application's
// own pictures; a tap reports the title.
class TestView : public ui::View {
public:
    // initWithFrame:withNumber:AddTitle:
    static std::shared_ptr<TestView> initWithFrame(const ui::Rect& frame, std::int32_t number,
                                                   const std::string& title);
    std::string className() const override { return "TestView"; }

    // The picture of a title; "" for a title not in the table.
    static std::string imageNameForTitle(std::string_view title);

    void clickButtonPressed();

    const std::string& name() const { return name_; }
    std::int32_t number() const { return number_; }
    std::shared_ptr<ToChangeOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToChangeOperationDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

protected:
    TestView(const ui::Rect& frame, std::int32_t number, std::string title)
        : ui::View(frame), name_(std::move(title)), number_(number) {}
    void didCreate() override;

private:
    std::string name_;
    std::int32_t number_;
    std::weak_ptr<ToChangeOperationDelegate> delegate_;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> nameLabel_;
};
