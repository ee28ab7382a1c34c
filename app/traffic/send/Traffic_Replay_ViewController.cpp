/*
 * Sends a text reply to one road report and screens it for emoji first. The input bar hands its
 * text to sure_EditorTextViewWithInfor; stringContainsEmoji splits it into composed sequences,
 * which the helpers judge by their UTF-16 units. A text that passes goes on to the inherited
 * sending code, with sendRequest supplying the upload call and sendAccepted the notification. The
 * report's id has to be set before sendRequest runs, as it is copied there.
 */
#include "app/traffic/send/Traffic_Replay_ViewController.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/account/record/InforResource.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/toast/Toast.h"

namespace traffic_reply_screen {

constexpr char16_t kKeycap = 0x20E3;

bool inRange(char16_t unit, char16_t low, char16_t high) { return unit >= low && unit <= high; }

bool singleUnitIsEmoji(char16_t unit) {
    if (inRange(unit, 0x2100, 0x27FF) || inRange(unit, 0x2B05, 0x2B07) || inRange(unit, 0x2934, 0x2935) ||
        inRange(unit, 0x3297, 0x3299)) {
        return true;
    }
    static constexpr char16_t kMarks[] = {0x00A9, 0x00AE, 0x303D, 0x3030, 0x2B55, 0x2B1C, 0x2B1B, 0x2B50};
    return std::find(std::begin(kMarks), std::end(kMarks), unit) != std::end(kMarks);
}

bool sequenceIsEmoji(std::u16string_view sequence) {
    if (sequence.empty()) return false;
    const char16_t first = sequence[0];
    if (sequence.size() == 1) return singleUnitIsEmoji(first);
    const char16_t second = sequence[1];
    if (base::text::isHighSurrogate(first)) {
        // Joins the surrogate pair into one code point. For D83D DE00: 0x3D shifted by 10 is
        // 0xF400, plus 0x200 and 0x10000 gives 0x1F600, which lies in the range below.
        const char32_t codePoint = (static_cast<char32_t>(first - 0xD800) << 10) + (second - 0xDC00) + 0x10000;
        return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
    }
    return second == kKeycap;
}

}  // namespace traffic_reply_screen

std::shared_ptr<Traffic_Replay_ViewController> Traffic_Replay_ViewController::create() {
    return std::shared_ptr<Traffic_Replay_ViewController>(new Traffic_Replay_ViewController());
}

bool Traffic_Replay_ViewController::stringContainsEmoji(const std::string& text) {
    const std::u16string units = base::text::toUtf16(text);
    bool found = false;
    std::size_t at = 0;
    while (at < units.size()) {
        const base::Range sequence = base::text::rangeOfComposedCharacterSequenceAtIndex(text, at);
        // An empty range still counts as one unit; otherwise the loop would never advance.
        const std::size_t length = sequence.length == 0 ? 1 : sequence.end() - at;
        found = traffic_reply_screen::sequenceIsEmoji(std::u16string_view(units).substr(at, length)) || found;
        at += length;
    }
    return found;
}

void Traffic_Replay_ViewController::sure_EditorTextViewWithInfor(const std::string& text) {
    takeText(text);
    changeUploadButtonSelected();
    // The check stands before cleanTextView, so a refused text is not cleared from the bar.
    if (stringContainsEmoji(text)) {
        sdk::Toast::show(kEmojiToast);
        return;
    }
    input_textView()->cleanTextView();
    sendTrafficContentData();
}

std::function<RankingPostData::Reply(RankingPostData&)> Traffic_Replay_ViewController::sendRequest() {
    // The captures are evaluated now and held by value, without the controller: an id set later
    // does not change a request already made.
    return [uid = InforResource::signedInUserId(), trafficId = currentTrafficId_, photos = photoAddresses(),
            extras = postExtras()](RankingPostData& client) {
        return client.uploadCommentContent(uid, trafficId, photos, extras);
    };
}

void Traffic_Replay_ViewController::sendAccepted() {
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        kCommentSentNotification, base::Value(), base::Value(base::Dictionary{{kCommentSentKey, kCommentSentValue}}));
}
