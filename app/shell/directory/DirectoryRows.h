#pragma once

// What the three screens of the phone-number directory share: the request
// sender's paths and request types, the failure toast, the text of a
// record's key and the icon of a row loaded from its address.

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

namespace directory {

inline constexpr const char* kCategoriesPath = "/mnumber/main/list";
inline constexpr const char* kNumbersPath = "/mnumber/main/sublist?";
inline constexpr const char* kCategoriesRequestType = "NumberMainList";
inline constexpr const char* kNumbersRequestType = "DetailMainList";
inline constexpr const char* kFailureToast = "网络请求失败！";
inline constexpr const char* kDetailBar = "Public_navDetail_Image.png";

// The record's value under the key as a format writes it: a number as its
// digits, "" when missing or null.
std::string textOf(const base::Dictionary& record, std::string_view key);
std::string textOf(const base::Value& record, std::string_view key);
// The record's value under the key where it is shown or used as it is: only
// a text counts, any other kind (a number, a list, an object, null) is "".
std::string plainText(const base::Dictionary& record, std::string_view key);
std::string plainText(const base::Value& record, std::string_view key);
// The rows of a reply: its "data" array, or none.
base::Array rowsOf(const base::Value& reply);
// An image view at `frame` showing "logo" of the record. The list rows show
// the house placeholder until it arrives; the number's detail shows nothing
// until then.
enum class LogoPlaceholder { House, None };
std::shared_ptr<ui::ImageView> logoView(const base::Dictionary& record, const ui::Rect& frame,
                                        LogoPlaceholder placeholder = LogoPlaceholder::House);
// A row of the reply as the record it should be: a row that is no
// dictionary reads as an empty one (every text shown empty).
const base::Dictionary& recordOf(const base::Value& row);
// The light detail bar behind `bar`, with the dark back arrow that shows
// on it (the frame's own white arrow would vanish there).
void useDetailBar(ui::ImageView& bar, ui::Button& back);
// A picture of the bundle at `frame`.
std::shared_ptr<ui::ImageView> pictureView(const char* name, const ui::Rect& frame);

}  // namespace directory
