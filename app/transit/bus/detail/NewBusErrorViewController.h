#pragma once

// The error report about a bus line ("线路报错", type "1") or a stop
// ("站点报错", type "2"): the name on top, a free text, a mobile number and
// "上传", which sends "setReport" with the line's or stop's id. An empty
// text or a number of any other length than 11 characters gives its toast
// and sends nothing; a success toasts "提交成功！" and keeps the form as it
// is, so a second tap sends again. No sign-in is needed.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"

class NewBusErrorViewController : public BaseOfBelvoViewController,
                                  public ui::TextViewDelegate,
                                  public ui::TextFieldDelegate {
public:
    static constexpr const char* kEmptyReportMessage = "报错内容不能为空！";
    static constexpr const char* kBadMobileMessage = "请输入正确的手机号码！";
    static constexpr const char* kSentMessage = "提交成功！";
    static constexpr std::size_t kMobileLength = 11;

    static std::shared_ptr<NewBusErrorViewController> create();
    std::string className() const override { return "NewBusErrorViewController"; }

    void setTypeError(std::string type) { typeError_ = std::move(type); }
    void setKeyError(std::string key) { keyError_ = std::move(key); }
    void setDisplayContent(std::string content) { displayContent_ = std::move(content); }
    const std::string& typeError() const { return typeError_; }
    const std::string& keyError() const { return keyError_; }
    const std::string& displayContent() const { return displayContent_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The "上传" button.
    void sendClickEvent();

    const std::shared_ptr<ui::ScrollView>& mainScrollerView() const { return mainScrollerView_; }
    const std::shared_ptr<ui::TextView>& textViewC() const { return textViewC_; }
    const std::shared_ptr<ui::TextField>& iphoneNum() const { return iphoneNum_; }
    // The screen's progress HUD, "正在加载。。。": the base screen's HUD.
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return weatherProgress_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

    // A Return in the report text hides the keyboard and is not typed.
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    // Scrolling the page puts the keyboard away.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

protected:
    NewBusErrorViewController() = default;

private:
    void buildForm();
    void finishSending(const std::optional<base::Value>& reply);

    std::string typeError_;
    std::string keyError_;
    std::string displayContent_;
    std::shared_ptr<ui::ScrollView> mainScrollerView_;
    std::shared_ptr<ui::TextView> textViewC_;
    std::shared_ptr<ui::TextField> iphoneNum_;
    std::shared_ptr<ui::Button> sendButton_;
    bool keyboardOpened_ = false;
};
