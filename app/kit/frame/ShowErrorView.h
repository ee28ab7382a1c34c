#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

// What the owner of a ShowErrorView answers: the panel's "确定" was tapped;
// the owner removes the panel.
class showErrorDelegate {
public:
    virtual ~showErrorDelegate() = default;
    virtual void backToMainUI() = 0;
};

// A small framed panel with a title, a message and a "确定" button, shown
// when a request fails. The texts are read while the panel is built, so
// callers set them through the title and content labels afterwards; they
// place the panel (typically 220 x 150) and fade it in themselves.
class ShowErrorView : public ui::View {
public:
    // The same as initWithFrame.
    static std::shared_ptr<ShowErrorView> create(const ui::Rect& frame);
    // initWithFrame:
    static std::shared_ptr<ShowErrorView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ShowErrorView"; }

    // The button's action: tells the delegate.
    void backToUI(ui::Button& sender);

    // The setters of the pieces only replace the stored pointer; the view
    // already shown stays in the panel until the caller removes it.
    const std::shared_ptr<ui::ImageView>& upLineImage() const { return upLineImage_; }
    void setUpLineImage(std::shared_ptr<ui::ImageView> line) { upLineImage_ = std::move(line); }
    const std::shared_ptr<ui::ImageView>& downLineImage() const { return downLineImage_; }
    void setDownLineImage(std::shared_ptr<ui::ImageView> line) { downLineImage_ = std::move(line); }
    const std::shared_ptr<ui::ImageView>& leftLineImage() const { return leftLineImage_; }
    void setLeftLineImage(std::shared_ptr<ui::ImageView> line) { leftLineImage_ = std::move(line); }
    const std::shared_ptr<ui::ImageView>& rightLineImage() const { return rightLineImage_; }
    void setRightLineImage(std::shared_ptr<ui::ImageView> line) { rightLineImage_ = std::move(line); }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    void setTitle(std::shared_ptr<ui::Label> label) { title_ = std::move(label); }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    void setContent(std::shared_ptr<ui::Label> label) { content_ = std::move(label); }
    const std::shared_ptr<ui::Button>& btn_ok() const { return btnOk_; }
    void setBtn_ok(std::shared_ptr<ui::Button> button) { btnOk_ = std::move(button); }
    const std::string& str_content() const { return strContent_; }
    void setStr_content(std::string text) { strContent_ = std::move(text); }
    const std::string& str_title() const { return strTitle_; }
    void setStr_title(std::string text) { strTitle_ = std::move(text); }
    std::shared_ptr<showErrorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<showErrorDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    explicit ShowErrorView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> makeLine(const ui::Rect& frame, const char* name);

    std::shared_ptr<ui::ImageView> upLineImage_, downLineImage_, leftLineImage_, rightLineImage_;
    std::shared_ptr<ui::Label> title_, content_;
    std::shared_ptr<ui::Button> btnOk_;
    std::string strContent_, strTitle_;
    std::weak_ptr<showErrorDelegate> delegate_;
};
