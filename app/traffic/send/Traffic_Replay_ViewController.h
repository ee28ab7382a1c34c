#pragma once

// The reply to a road report, presented by the report's detail over a
// picture of itself: the same panels and input bar as the road-report
// screen, sent to "/api/traffic/add_comment" with the report's id and
// without position, address or topic. A text with an emoji sent from the
// input bar is refused before anything goes; otherwise the bar is emptied
// and the reply goes without the progress HUD, so the panel stays usable.
// An accepted reply posts "Traffic_Replay_Comment" ({"key": "成功"}) before
// the screen closes, which reloads the detail.

#include <memory>
#include <string>

#include "app/traffic/send/TrafficSendViewController.h"

class Traffic_Replay_ViewController : public TrafficSendViewController {
public:
    static constexpr const char* kSuccessToast = "发表成功！";
    static constexpr const char* kEmojiToast = "抱歉！暂不支持发送表情符号！";
    static constexpr const char* kCommentSentNotification = "Traffic_Replay_Comment";
    static constexpr const char* kCommentSentKey = "key";
    static constexpr const char* kCommentSentValue = "成功";
    static constexpr double kUploadButtonLeft = 260;

    static std::shared_ptr<Traffic_Replay_ViewController> create();
    std::string className() const override { return "Traffic_Replay_ViewController"; }

    const std::string& currentTrafficId() const { return currentTrafficId_; }
    void setCurrentTrafficId(std::string id) { currentTrafficId_ = std::move(id); }

    void sure_EditorTextViewWithInfor(const std::string& text) override;

    // Whether the text holds a character the server cannot store: looked
    // at per composed character by its first one or two UTF-16 units
    // (symbols and pictographs, keycaps, and the ranges of the older
    // dingbats and marks).
    static bool stringContainsEmoji(const std::string& text);

protected:
    Traffic_Replay_ViewController() = default;

    long recorderTag() const override { return 1; }
    std::string uploadCategory() const override { return "traffic_comment"; }
    ui::Rect uploadButtonFrame(double) const override { return ui::Rect(kUploadButtonLeft, 9, 50, 32); }
    std::function<RankingPostData::Reply(RankingPostData&)> sendRequest() override;
    const char* successToast() const override { return kSuccessToast; }
    void sendAccepted() override;

private:
    std::string currentTrafficId_;
};
