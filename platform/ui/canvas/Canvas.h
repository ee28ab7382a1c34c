#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {

class Path;
namespace detail {
class ScaledPictures;
}

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FillRule { Winding, EvenOdd };
enum class PathDrawingMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
enum class Opacity { Transparent, Opaque };
enum class Antialias { Off, On };
enum class InterpolationQuality { Default, None, Low, High };
// Gradient extension beyond its ends (kCGGradientDrawsBeforeStartLocation …).
enum class GradientExtend { None, Both };

struct Gradient {
    std::vector<Color> colors;
    std::vector<double> locations;  // 0…1, one per colour; empty = evenly spaced
};

// A drawing surface with the platform's drawing calls (CGContext), over a
// cairo image surface. User space has the platform's top-left origin with y
// down, in points; the surface holds points × scale pixels. Pixels are
// premultiplied ARGB32 (see PixelBuffer), readable by tests.
class Canvas {
public:
    // A canvas of `size` points at `scale` (UIGraphicsBeginImageContext…).
    static std::unique_ptr<Canvas> create(Size size, double scale = 1.0, Opacity opacity = Opacity::Transparent);
    // A bitmap of w×h pixels at scale 1 (CGBitmapContextCreate, device RGB,
    // 32-bit little-endian, alpha first).
    static std::unique_ptr<Canvas> createBitmap(int widthPx, int heightPx);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // --- state -------------------------------------------------------------
    void saveGState();
    void restoreGState();
    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double radians);
    void concatCTM(const AffineTransform& t);
    // The user-space transform in points (the scale to pixels left out).
    AffineTransform ctm() const;
    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    Color fillColor() const;
    Color strokeColor() const;
    void setLineWidth(double w);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths in points from `phase`; an empty list draws solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAlpha(double alpha);
    void setShouldAntialias(Antialias a);
    void setInterpolationQuality(InterpolationQuality q);
    // A hard shadow drawn under every fill and stroke (blur is recorded but
    // not rendered); no colour removes it.
    void setShadow(Size offset, double blur, std::optional<Color> color);

    // --- paths -------------------------------------------------------------
    void beginPath();
    void moveToPoint(double x, double y);
    void addLineToPoint(double x, double y);
    void addCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void addQuadCurveToPoint(double cpx, double cpy, double x, double y);
    // CGContextAddArc: clockwise 1 runs with decreasing angle on screen.
    void addArc(double x, double y, double radius, double startAngle, double endAngle, int clockwise);
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addPath(const Path& path);
    void closePath();
    bool isPathEmpty() const;
    void fillPath(FillRule rule = FillRule::Winding);
    void eoFillPath() { fillPath(FillRule::EvenOdd); }
    void strokePath();
    void drawPath(PathDrawingMode mode);
    void clip(FillRule rule = FillRule::Winding);
    void clipToRect(const Rect& r);

    // --- shapes ------------------------------------------------------------
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void strokeRectWithWidth(const Rect& r, double width);
    void clearRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    // Pairs of points: each pair is one segment.
    void strokeLineSegments(const std::vector<Point>& points);
    void drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend = GradientExtend::None);
    void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, GradientExtend extend = GradientExtend::None);

    // --- images and text ---------------------------------------------------
    // The platform's drawInRect: upright, stretched (nine slices when the
    // image is resizable).
    void drawImage(const Image& image, const Rect& rect, double alpha = 1.0);
    // Keeps the pictures this canvas draws scaled (drawImage of an image
    // that is not resizable, at another size than its pixels, at a
    // whole-pixel place, by a step that cairo's fixed point holds exactly,
    // such as 1.5 or 2.5 source pixels a drawn one) resampled between
    // drawings, up to `byteLimit` bytes of pixels, least recently drawn
    // dropped first: for a canvas drawn into frame after frame, where the
    // same pictures come back at the same size. The pixels drawn are the
    // same as without.
    void keepScaledPictures(std::size_t byteLimit);
    // The bytes of pixels kept so far (0 when not keeping).
    std::size_t keptScaledPictureBytes() const;
    // CGContextDrawImage: drawn in the bottom-up sense of the core drawing
    // API, so it comes out upside down unless the caller flipped the CTM.
    void drawCGImage(const Rect& rect, const Image& image);
    // Text laid out by TextMetrics in `rect` (drawInRect:withFont:…); returns
    // the size used. Glyphs come from pango; positions from the metric model.
    Size drawText(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                  LineBreakMode mode = LineBreakMode::WordWrap, TextAlignment alignment = TextAlignment::Left);
    Size drawTextAtPoint(std::string_view text, Point p, const Font& font, const Color& color);
    // One laid-out line with its top-left at `origin`.
    void drawTextLine(std::string_view text, Point origin, const Font& font, const Color& color);

    // What reset() does with the last frame's pixels.
    enum class Pixels {
        Clear,  // cleared (transparent) or black (opaque), as a fresh canvas's
        Keep,   // left as they are, for a caller that paints every one again
    };
    // Starts the canvas over for the next frame drawn into the same pixels:
    // every saved state, the transform and the clip back to a fresh
    // canvas's, and the pixels as `pixels` says.
    void reset(Opacity opacity, Pixels pixels = Pixels::Clear);

    // --- results -----------------------------------------------------------
    // The pixels so far as an image at the canvas scale.
    ImagePtr makeImage() const;
    PixelBuffer pixels() const;
    Rgba pixelAt(int x, int y) const;
    // The raw rows (bitmap contexts): premultiplied ARGB32.
    std::uint8_t* data();
    int bytesPerRow() const;
    // The cairo_t behind this canvas, for the renderer (platform/render).
    void* nativeHandle() const;

private:
    struct Impl;
    Canvas(std::unique_ptr<Impl> impl, Size size, double scale);
    void fillWithShadow(FillRule rule, bool preserve);
    bool drawKeptScaledPicture(const Image& image, const Rect& rect, double alpha);
    void strokeWithShadow(bool preserve);

    std::unique_ptr<Impl> impl_;
    Size size_;
    double scale_ = 1;
};

}  // namespace ui
