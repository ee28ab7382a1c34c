#pragma once

// The older twin of Utility: class-level helpers without state for date
// texts, versions and device facts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"

// The view and image builders use these platform types; callers that use
// the builders include their headers.
namespace ui {
class AlertView;
class Color;
class Image;
class ImageView;
class Label;
class View;
struct Point;
struct Rect;
struct Size;
}  // namespace ui

class Util {
public:
    // ---- dates ----
    static std::string strFromDate(base::Date date, std::string_view format);
    // Seconds since 1970, rounded to whole seconds ("%.0f").
    static std::string dateToSecondStr(base::Date date);
    // "h:mm a" in the device's time zone and locale.
    static std::string dateToHHMM(base::Date date);

    // ---- versions ----
    // The bundle's short version (CFBundleShortVersionString), the version
    // sent to servers and shown to the user.
    static std::string appVersion();
    // Whether the dotted version is newer than the bundle's short version.
    static bool appVersionCompare(std::string_view version);

    // ---- device facts ----
    static std::string systemVersion();
    static std::string getSystemVersion() { return systemVersion(); }
    static std::string getSystemName();
    static bool isMultitaskingSupported();
    // Whether the status bar stands portrait or upside down.
    static bool isDevicePortrait();
    // Whether two numbers differ by less than 1e-10.
    static bool isEqualDouble(double a, double b);
    // "%d米" up to 1000 metres, "%1.1f公里" above.
    static std::string lengthDesc(int metres);

    // ---- view and image builders (main thread) ----
    using ImagePtr = std::shared_ptr<const ui::Image>;
    // An angle for rotateImage: in radians, or in degrees.
    struct Radians {
        double value = 0;
    };
    struct Degrees {
        double value = 0;
    };

    // A label with the frame: clear, any number of lines wrapped by
    // character, the font shrinking to fit the width.
    static std::shared_ptr<ui::Label> clearLabel(const ui::Rect& frame);
    // The line image "single_line_h.png" across (x, y − 1, width, 2).
    static std::shared_ptr<ui::ImageView> verticalLine(const ui::Point& point, double width);
    // The size of the label's text in its font and line-break mode for the
    // width, bounded by the lines the text can need.
    static ui::Size sizeByLable(const ui::Label& label, double width);
    // A 1 × 1 image (scale 1) of the colour.
    static ImagePtr createImageWithColor(const ui::Color& color);
    // The image stretched to the size (scale 1). Nothing without an image.
    static ImagePtr scaleImage(const ImagePtr& image, const ui::Size& size);
    // The image turned by the angle (clockwise on screen for a positive
    // angle) on a canvas of the turned bounding box, transparent around it.
    static ImagePtr rotateImage(const ImagePtr& image, Radians angle);
    // Does nothing and returns nothing, as it always has.
    static ImagePtr rotateImage(const ImagePtr& image, Degrees angle);
    // A new opaque bitmap (32-bit, alpha byte skipped) of the image turned
    // by the angle, without antialiasing or interpolation; what lies outside
    // the image is black.
    static ImagePtr newRotatedCGImage(const ImagePtr& image, double angle);
    // The colour space of the bitmaps made here: device RGB, the one space
    // the platform's canvas draws in, the same for the life of the process.
    enum class ColorSpace { DeviceRGB };
    static ColorSpace defalutCGColorSpaceRef();

    // Adds a dashed grey separator at the height across the view's layer,
    // from x 15 to the screen's width.
    static void drawDasherLine(ui::View& view, double height);
    // Turns the view for an interface orientation code: 0 and 1 upright, 2
    // upside down, 3 a quarter turn clockwise, 4 counter-clockwise; other
    // codes leave the view as it is.
    static void rotationView(ui::View& view, int orientation);
    // The direction of the vector from start to end in radians, in (−π, π];
    // the zero vector gives −π/2 and a vector pointing left 0.
    static double radianInStart(const ui::Point& start, const ui::Point& end);
    // Returns 0, as it always has.
    static double degreeInStart(const ui::Point& start, const ui::Point& end);
    // A new alert with one button "OK", not shown.
    static std::shared_ptr<ui::AlertView> alertWithTitle(std::string_view title, std::string_view message);
    // Shows at once an alert without title with one button "确定".
    static void showAlertMessage(std::string_view message);

    // ---- address coding (TextURLConversions.cpp) ----
    // Escapes : / ? # [ ] ! $ & ' ( ) * + , ; = < > % { } \ ^ ~ | @, space,
    // " and `; "" when the text cannot be held in the encoding; a value that
    // is not a text comes back unchanged.
    static base::Value encodeURL(const base::Value& value, fnd::StringEncoding encoding);
    static base::Value encodeURL(const base::Value& value) { return encodeURL(value, fnd::StringEncoding::UTF8); }

    // ---- paths and personal values (UtilPaths.cpp) ----
    // The named file in the Documents folder; nothing for an empty name.
    static std::optional<std::string> documentFilePath(std::string_view fileName);
    // A resource of the application bundle by its full file name; nothing
    // when the bundle has none.
    static std::optional<std::string> bundleFilePath(std::string_view fileName);
    // A new path in the temporary folder named "<prefix>-<UUID>".
    static std::string pathForTemporaryFileWithPrefix(std::string_view prefix);
    // The value under the key in the personal-information file
    // "personalInfoFile.plist"; nothing when the file is missing, is not a
    // dictionary or lacks the key.
    static std::optional<base::Value> personalInfoValueForKey(std::string_view key);
    // Stores the value under the key (nothing removes it) and rewrites the
    // file atomically with mode 0600. A file that exists but is not a
    // dictionary is left unchanged. Passwords never go into this file in
    // clear: the keys "password" and "payPassWord" are refused.
    static void setPersonalInfoValue(std::optional<base::Value> value, std::string_view key);
    // Keys whose values must never be written to the file in clear.
    static bool isSecretKey(std::string_view key);
};

// The part of the image inside the rectangle, on a canvas of the
// rectangle's size (scale 1). Nothing without an image.
std::shared_ptr<const ui::Image> cropImageToRect(const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect);
