/*
 * Builds the labels, line views, images, alerts and separator layers behind Util's view helpers,
 * and measures label text and directions. The image functions that take a source return null for a
 * null one; those that draw make a canvas, set up its coordinates, draw the source once and hand
 * back a new image, so the source stays as it was. Both turning functions size their canvas with
 * rotatedBoundingSize, but rotateImage works in the image's points while newRotatedCGImage works
 * in its pixels and edits the result afterwards.
 */
#include "app/util/Util.h"

#include <cmath>
#include <numbers>

#include "app/util/Utility.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

// The bounding box of a w × h rectangle turned by the angle.
ui::Size rotatedBoundingSize(ui::Size size, double radians) {
    // Only the extent of the turned rectangle matters, not where it lands: 100 × 50 turned by a
    // quarter gives 50 × 100, and turned by π/4 about 106 × 106.
    const ui::Rect turned = ui::AffineTransform::makeRotation(radians).apply(ui::Rect(0, 0, size.width, size.height));
    return ui::Size(turned.width(), turned.height());
}

// The dash of the separator: short dashes with the 3-point gap, so the
// half-point line reads as a dotted rule.
constexpr double kDashLength = 3;
constexpr double kDashGap = 3;

}  // namespace

std::shared_ptr<ui::Label> Util::clearLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    // Zero means no limit on the number of lines.
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::shared_ptr<ui::ImageView> Util::verticalLine(const ui::Point& point, double width) {
    // Starting one point higher with a height of 2 centres the strip on point.y.
    auto line = ui::ImageView::create(ui::Rect(point.x, point.y - 1, width, 2));
    line->setImage(ui::Image::imageNamed("single_line_h.png"));
    return line;
}

ui::Size Util::sizeByLable(const ui::Label& label, double width) {
    const std::string& text = label.text();
    const ui::Font& font = label.font();
    const double oneLineWidth = ui::TextMetrics::sizeWithFont(text, font).width;
    const double lineHeight = ui::TextMetrics::sizeWithFont(text, font, width, label.lineBreakMode()).height;
    // Room for the lines the text can need, with two to spare; without a
    // usable count (no width) a 2000-point bound.
    const double lines = std::floor(oneLineWidth / width + 2);
    // A zero width makes the quotient infinite, or NaN for text without width, and a negative
    // width can push the count below 1; these cases take the fixed bound.
    const double bound = std::isfinite(lines) && lines >= 1 ? lines * lineHeight : 2000;
    return ui::TextMetrics::sizeWithFont(text, font, ui::Size(width, bound), label.lineBreakMode());
}

Util::ImagePtr Util::createImageWithColor(const ui::Color& color) {
    return Utility::createImageWithColor(color);
}

Util::ImagePtr Util::scaleImage(const ImagePtr& image, const ui::Size& size) {
    if (!image) {
        return nullptr;
    }
    auto canvas = ui::Canvas::create(size, 1.0);
    // Width and height are stretched independently, so proportions change unless the size keeps
    // them: 100 × 50 drawn into 40 × 40 is squeezed sideways.
    canvas->drawImage(*image, ui::Rect(0, 0, size.width, size.height));
    return canvas->makeImage();
}

Util::ImagePtr Util::rotateImage(const ImagePtr& image, Radians angle) {
    if (!image) {
        return nullptr;
    }
    const ui::Size size = image->size();
    const ui::Size canvasSize = rotatedBoundingSize(size, angle.value);
    auto canvas = ui::Canvas::create(canvasSize, 1.0);
    // Moving the origin to the canvas centre before turning makes the image turn about that
    // centre. With the two steps swapped, the move itself would be turned and the image could land
    // partly off the canvas.
    canvas->translateCTM(canvasSize.width / 2, canvasSize.height / 2);
    canvas->rotateCTM(angle.value);
    // The core drawing call draws bottom-up: flipping first puts it upright.
    canvas->scaleCTM(1, -1);
    // The rectangle runs from minus half to plus half of the size, which puts the image's own
    // centre on the origin set above.
    canvas->drawCGImage(ui::Rect(-size.width / 2, -size.height / 2, size.width, size.height), *image);
    return canvas->makeImage();
}

Util::ImagePtr Util::rotateImage(const ImagePtr&, Degrees) {
    return nullptr;
}

Util::ColorSpace Util::defalutCGColorSpaceRef() { return ColorSpace::DeviceRGB; }

Util::ImagePtr Util::newRotatedCGImage(const ImagePtr& image, double angle) {
    if (!image) {
        return nullptr;
    }
    const ui::Size pixels(image->pixelWidth(), image->pixelHeight());
    const ui::Size box = rotatedBoundingSize(pixels, angle);
    // Rounding up keeps the edge pixels, and the small subtraction absorbs floating-point noise: a
    // quarter turn can yield 100.00000000000001, which would otherwise become 101 pixels.
    auto canvas = ui::Canvas::createBitmap(static_cast<int>(std::ceil(box.width - 1e-9)),
                                           static_cast<int>(std::ceil(box.height - 1e-9)));
    canvas->setShouldAntialias(ui::Antialias::Off);
    canvas->setInterpolationQuality(ui::InterpolationQuality::None);
    // A bitmap context counts y upwards: flip, then turn about the centre.
    canvas->translateCTM(0, box.height);
    canvas->scaleCTM(1, -1);
    canvas->translateCTM(box.width / 2, box.height / 2);
    canvas->rotateCTM(angle);
    canvas->drawCGImage(ui::Rect(-pixels.width / 2, -pixels.height / 2, pixels.width, pixels.height),
                        *image->withScale(1));
    // The alpha byte is skipped: every pixel is opaque.
    ui::PixelBuffer result = canvas->pixels();
    for (auto& pixel : result.pixels) {
        // The OR sets only the top byte and leaves the colour bits alone. A pixel that is still 0
        // becomes 0xFF000000, the black around the turned image.
        pixel |= 0xFF000000u;
    }
    return ui::Image::imageWithPixels(std::move(result), 1.0);
}

void Util::drawDasherLine(ui::View& view, double height) {
    auto line = ui::ShapeLayer::create();
    line->setBounds(view.bounds());
    line->setPosition(view.center());
    line->setFillColor(ui::Color::clearColor());
    line->setStrokeColor(ui::Color(0.8, 0.8, 0.8, 1));
    line->setLineWidth(0.5);
    line->setLineJoin("round");
    line->setLineDashPattern({kDashLength, kDashGap});
    ui::Path path;
    path.moveTo(ui::Point(15, height));
    path.lineTo(ui::Point(ui::Screen::mainScreen().bounds().width(), height));
    line->setPath(std::move(path));
    // Each call adds another layer and none is removed here, so calling twice for the same height
    // draws two lines over each other.
    view.layer().addSublayer(std::move(line));
}

void Util::rotationView(ui::View& view, int orientation) {
    double angle = 0;
    switch (orientation) {
        case 0:
        case 1: angle = 0; break;
        case 2: angle = std::numbers::pi; break;
        case 3: angle = std::numbers::pi / 2; break;
        case 4: angle = -std::numbers::pi / 2; break;
        // Returning here keeps the view's present transform, whereas codes 0 and 1 go on and set
        // an unturned one.
        default: return;
    }
    view.setTransform(ui::AffineTransform::makeRotation(angle));
}

double Util::radianInStart(const ui::Point& start, const ui::Point& end) {
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    // Handled first because the slope below divides by dx. The zero vector also ends here, and
    // since its dy is not above 0 it gets −π/2.
    if (dx == 0) {
        return dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    }
    if (dy == 0) {
        return 0;
    }
    double angle = std::atan(dy / dx);
    // The arctangent sees only the slope and cannot tell a direction from its opposite, so vectors
    // pointing left are shifted by half a turn, towards the side that stays within (−π, π]. For
    // (−1, 1) it gives −π/4, which becomes 3π/4; for (−1, −1) it gives π/4, which becomes −3π/4.
    if (dx < 0) {
        angle += angle < 0 ? std::numbers::pi : -std::numbers::pi;
    }
    return angle;
}

double Util::degreeInStart(const ui::Point&, const ui::Point&) {
    return 0;
}

std::shared_ptr<ui::AlertView> Util::alertWithTitle(std::string_view title, std::string_view message) {
    return ui::AlertView::create(std::string(title), std::string(message), {}, std::string("OK"));
}

void Util::showAlertMessage(std::string_view message) {
    ui::AlertView::create(std::nullopt, std::string(message), {}, std::string("确定"))->show();
}

std::shared_ptr<const ui::Image> cropImageToRect(const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect) {
    if (!image) {
        return nullptr;
    }
    auto canvas = ui::Canvas::create(rect.size, 1.0);
    const ui::Size size = image->size();
    // The image is shifted back by the rectangle's origin and the canvas edge does the cutting:
    // with an origin of (10, 20), the image's point (10, 20) lands in the canvas corner. Where the
    // rectangle reaches past the image, nothing is drawn.
    canvas->drawImage(*image, ui::Rect(-rect.origin.x, -rect.origin.y, size.width, size.height));
    return canvas->makeImage();
}
