/*
 * Builds the image picker's two screens, a grid of pictures and videos to choose from and a camera
 * view, and hands both out as plain view controllers. Each screen lays itself out in viewDidLoad
 * and reads there what the picker asks for, so the picker has to be its navigation controller by
 * the time the view loads. Taps go back the same way: a handler looks the picker up again and
 * calls its finish, take or cancel method, and does nothing when there is none. The library ties
 * cells to items by index, through the cell's tag, while the camera screen keeps no state of its
 * own.
 */
#include "platform/media/internal/ImagePickerScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/media/ImagePickerController.h"
#include "platform/media/internal/SampleMedia.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace media::internal {
namespace {

// Null when the screen has no navigation controller or one of another class, so callers test the
// result before using it.
std::shared_ptr<ImagePickerController> pickerOf(const ui::ViewController& screen) {
    return std::dynamic_pointer_cast<ImagePickerController>(screen.navigationController());
}

// Compares whole type strings: a broader or narrower type in the list does not count as a match.
bool asksFor(const ImagePickerController& picker, std::string_view mediaType) {
    const auto& types = picker.mediaTypes();
    return std::find(types.begin(), types.end(), mediaType) != types.end();
}

// "0:05": a movie's length as the library shows it.
std::string lengthText(double seconds) {
    // Rounded before it is split, so that minutes and seconds agree: 59.6 becomes 60 and reads
    // "1:00", 5.4 reads "0:05". Minutes are not capped: an hour reads "60:00".
    const long whole = std::lround(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// --- the library ------------------------------------------------------------

// Four square pictures a row, two points apart, as the phone's grid.
constexpr int kColumns = 4;
constexpr double kGap = 2;

// The items are gathered before the first cell is made and the list is not changed afterwards,
// which keeps every cell's tag a valid index into it.
class LibraryScreen : public ui::ViewController {
public:
    // The constructor is private so that a screen is owned by a shared_ptr from the start;
    // sharedFromThis, used for the tap targets, depends on that.
    static std::shared_ptr<LibraryScreen> create() { return std::shared_ptr<LibraryScreen>(new LibraryScreen()); }
    std::string className() const override { return "ImagePickerLibraryViewController"; }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto picker = pickerOf(*this);
        // Without a picker the screen still loads, under the general title and with the empty
        // notice.
        const bool album = picker && picker->sourceType() == ImagePickerSourceType::SavedPhotosAlbum;
        setTitle(album ? "相机胶卷" : "照片");
        view()->setBackgroundColor(ui::Color::whiteColor());
        auto cancel = ui::BarButtonItem::createWithTitle(kCancelTitle);
        cancel->setTarget(sharedFromThis<LibraryScreen>(), &LibraryScreen::cancelTapped);
        navigationItem()->setRightBarButtonItem(cancel);
        // Photos come before videos in the grid. A picker that asks for neither type leaves the
        // list empty.
        if (picker && asksFor(*picker, kUTTypeImage)) items_ = libraryPhotos();
        if (picker && asksFor(*picker, kUTTypeMovie)) {
            for (auto& video : sampleVideos()) items_.push_back(std::move(video));
        }
        if (items_.empty()) {
            showEmpty();
        } else {
            showGrid();
        }
    }

private:
    LibraryScreen() = default;

    // The label's top lies 40 points above the middle: in a view 480 high it spans 200 to 230.
    void showEmpty() {
        const ui::Rect b = view()->bounds();
        auto label = ui::Label::create({20, b.size.height / 2 - 40, b.size.width - 40, 30});
        label->setName(kLibraryEmptyName);
        label->setText(kLibraryEmptyText);
        label->setFont(ui::Font::boldSystemFontOfSize(20));
        label->setTextColor(ui::Color::grey255(153));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin |
                                   ui::AutoresizingMask::FlexibleBottomMargin);
        view()->addSubview(label);
    }

    void showGrid() {
        const ui::Rect b = view()->bounds();
        auto grid = ui::ScrollView::create(b);
        grid->setName(kLibraryGridName);
        grid->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        grid->setAlwaysBounceVertical(true);
        // Cells are whole points wide, and what the rounding leaves is split between the two
        // sides. For a width of 320 the gaps take 6, 314 / 4 = 78.5 becomes 78, and the 2 points
        // left over make `left` 1.
        const double side = std::floor((b.size.width - kGap * (kColumns - 1)) / kColumns);
        const double left = (b.size.width - side * kColumns - kGap * (kColumns - 1)) / 2;
        const auto self = sharedFromThis<LibraryScreen>();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // The index gives column and row: with cells of 78 and `left` 1, item 5 is in column 1
            // of row 1, at x = 1 + 80 = 81 and y = 2 + 80 = 82.
            const double x = left + static_cast<double>(i % kColumns) * (side + kGap);
            const double y = kGap + static_cast<double>(i / kColumns) * (side + kGap);
            grid->addSubview(makeCell(items_[i], static_cast<long>(i), {x, y, side, side}, self));
        }
        // Rounds up, so a part-filled last row counts: 5 items make (5 + 3) / 4 = 2 rows. The
        // content is then 2 + 2 × 80 = 162 high for cells of 78, with a gap below the last row as
        // well as above the first.
        const std::size_t rows = (items_.size() + kColumns - 1) / kColumns;
        grid->setContentSize({b.size.width, kGap + static_cast<double>(rows) * (side + kGap)});
        view()->addSubview(grid);
    }

    // Picture and strip take no touches, so a tap anywhere on the cell goes to the button, whose
    // tag itemTapped reads.
    static std::shared_ptr<ui::Button> makeCell(const LibraryItem& item, long index, const ui::Rect& frame,
                                                const std::shared_ptr<LibraryScreen>& self) {
        auto cell = ui::Button::create(frame);
        cell->setName(kLibraryItemName);
        cell->setTag(index);
        cell->setBackgroundColor(ui::Color::grey255(230));
        // ScaleAspectFill lets a picture that is not square reach past its frame; without clipping
        // it would cover the neighbouring cells.
        cell->setClipsToBounds(true);
        auto picture = ui::ImageView::create({0, 0, frame.size.width, frame.size.height});
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setUserInteractionEnabled(false);
        // A video's own file is no image, so its poster stands for it.
        picture->setImage(ui::Image::imageWithContentsOfFile(item.isVideo ? item.posterPath : item.path));
        cell->addSubview(picture);
        if (item.isVideo) cell->addSubview(videoStrip(frame.size, item.seconds));
        cell->addTarget(self, &LibraryScreen::itemTapped, ui::ControlEvent::TouchUpInside);
        return cell;
    }

    // A movie's strip along the bottom of its picture: a play mark and its length.
    static std::shared_ptr<ui::View> videoStrip(ui::Size cell, double seconds) {
        // The strip is 18 points high: in a cell of 78 it starts at 60. The space that ends the
        // text keeps the right-aligned length off the cell's edge.
        auto strip = ui::Label::create({0, cell.height - 18, cell.width, 18});
        strip->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.5));
        strip->setTextColor(ui::Color::whiteColor());
        strip->setFont(ui::Font::systemFontOfSize(12));
        strip->setTextAlignment(ui::TextAlignment::Right);
        strip->setText("\u25B6  " + lengthText(seconds) + " ");
        strip->setUserInteractionEnabled(false);
        return strip;
    }

    void itemTapped(ui::Button& cell) {
        auto picker = pickerOf(*this);
        // The sign is tested before the cast, which would turn a negative tag into a huge index.
        if (!picker || cell.tag() < 0 || static_cast<std::size_t>(cell.tag()) >= items_.size()) return;
        // A copy, so that the path handed over stays valid even if the picker lets go of this
        // screen during the call.
        const LibraryItem item = items_[static_cast<std::size_t>(cell.tag())];
        if (item.isVideo) {
            picker->finishPickingMovie(item.path);
            return;
        }
        // A photo whose file cannot be loaded is not reported: the tap then does nothing and the
        // library stays up.
        if (auto photo = ui::Image::imageWithContentsOfFile(item.path)) picker->finishPickingImage(photo);
    }

    void cancelTapped() {
        if (auto picker = pickerOf(*this)) picker->cancelPicking();
    }

    std::vector<LibraryItem> items_;
};

// --- the camera ----------------------------------------------------------------

constexpr double kTopBarHeight = 40;
constexpr double kBottomBarHeight = 96;
constexpr double kShutterSide = 66;
constexpr double kFocusSide = 80;

class CameraScreen : public ui::ViewController {
public:
    static std::shared_ptr<CameraScreen> create() { return std::shared_ptr<CameraScreen>(new CameraScreen()); }
    std::string className() const override { return "ImagePickerCameraViewController"; }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        view()->setBackgroundColor(ui::Color::blackColor());
        addViewfinder();
        auto picker = pickerOf(*this);
        // Added after the viewfinder and before the controls, so the overlay lies over the scene
        // but under the bar with its buttons.
        if (picker && picker->cameraOverlayView()) view()->addSubview(picker->cameraOverlayView());
        // Without a picker the controls are shown for photos. The shutter is in recording colours
        // just when the picker does not ask for images; one that asks for both images and movies
        // gets the white shutter.
        if (!picker || picker->showsCameraControls()) addControls(picker && !asksFor(*picker, kUTTypeImage));
    }

private:
    CameraScreen() = default;

    // The sample scene as if the lens saw it, with the focus square in the
    // middle.
    void addViewfinder() {
        const ui::Rect b = view()->bounds();
        // Fills the space between the two bars: in a view of 320 × 480 it starts at 40 and is 480
        // - 40 - 96 = 344 high, ending at 384 where the bottom bar begins.
        const ui::Rect frame{0, kTopBarHeight, b.size.width, b.size.height - kTopBarHeight - kBottomBarHeight};
        auto viewfinder = ui::ImageView::create(frame);
        viewfinder->setName(kViewfinderName);
        viewfinder->setContentMode(ui::ContentMode::ScaleAspectFill);
        viewfinder->setClipsToBounds(true);
        viewfinder->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        viewfinder->setImage(viewfinderPicture());
        view()->addSubview(viewfinder);
        // Placed in the coordinates of the screen's view, not the viewfinder's, so the middle
        // includes the top bar: for 320 × 480 it is (160, 212) and the square starts at (120,
        // 172).
        auto focus = ui::View::create({frame.midX() - kFocusSide / 2, frame.midY() - kFocusSide / 2, kFocusSide, kFocusSide});
        focus->setBackgroundColor(ui::Color::clearColor());
        focus->layer().setBorderWidth(1);
        focus->layer().setBorderColor(ui::Color::rgb255(255, 204, 0));
        focus->setUserInteractionEnabled(false);
        focus->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin |
                                   ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleBottomMargin);
        view()->addSubview(focus);
    }

    // The black bar with the shutter (red when it records) and "取消".
    void addControls(bool records) {
        const ui::Rect b = view()->bounds();
        auto bar = ui::View::create({0, b.size.height - kBottomBarHeight, b.size.width, kBottomBarHeight});
        bar->setBackgroundColor(ui::Color::grey255(20));
        bar->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
        view()->addSubview(bar);
        const auto self = sharedFromThis<CameraScreen>();
        // Coordinates are the bar's: the shutter starts (96 - 66) / 2 = 15 points below the bar's
        // top.
        auto shutter = ui::Button::create(
            {(b.size.width - kShutterSide) / 2, (kBottomBarHeight - kShutterSide) / 2, kShutterSide, kShutterSide});
        shutter->setName(kShutterName);
        shutter->setBackgroundColor(records ? ui::Color::rgb255(230, 40, 40) : ui::Color::whiteColor());
        // A radius of half the side turns the square button into a circle.
        shutter->layer().setCornerRadius(kShutterSide / 2);
        shutter->layer().setBorderWidth(5);
        shutter->layer().setBorderColor(ui::Color::grey255(170));
        shutter->addTarget(self, &CameraScreen::shutterTapped, ui::ControlEvent::TouchUpInside);
        bar->addSubview(shutter);
        auto cancel = ui::Button::create({10, (kBottomBarHeight - 44) / 2, 60, 44});
        cancel->setName(kCameraCancelName);
        cancel->setTitle(std::string(kCancelTitle), ui::ControlState::Normal);
        cancel->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
        cancel->addTarget(self, &CameraScreen::cancelTapped, ui::ControlEvent::TouchUpInside);
        bar->addSubview(cancel);
    }

    // The same call in both modes: the colour of the shutter is not passed on, so what is taken is
    // up to the picker.
    void shutterTapped() {
        if (auto picker = pickerOf(*this)) picker->takePicture();
    }

    void cancelTapped() {
        if (auto picker = pickerOf(*this)) picker->cancelPicking();
    }
};

}  // namespace

std::shared_ptr<ui::ViewController> makeLibraryScreen() { return LibraryScreen::create(); }

std::shared_ptr<ui::ViewController> makeCameraScreen() { return CameraScreen::create(); }

}  // namespace media::internal
