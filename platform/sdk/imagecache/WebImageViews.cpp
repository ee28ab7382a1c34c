/*
 * Ties picture loads to views by keeping, under a slot name attached to the view, a record of the
 * load that slot is on. The public setters choose the slot name and how a picture is applied; load
 * does the rest: it cancels the old load, shows the placeholder, records a fresh token and asks
 * WebImageManager for the picture. A result is applied only while its token is still in the slot.
 * A second attached value lists the slot names used, so that cancelCurrentImageLoad can find them.
 */
#include "platform/sdk/imagecache/WebImageViews.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace sdk {

namespace {

constexpr const char* kImageViewSlot = "sdk.webimage.image";
constexpr const char* kSlotListKey = "sdk.webimage.slots";

// What a view's slot is loading: the address, the operation and a token that
// names this load (a result must carry the token still in the slot).
struct SlotLoad {
    std::string url;
    std::shared_ptr<WebImageOperation> operation;
    // Compared by pointer; the number inside is not read. Two loads of the same address therefore
    // still differ, which comparing url would miss.
    std::shared_ptr<const int> token;
};

using Apply = std::function<void(ui::View&, const ImagePtr&)>;

std::string buttonSlot(const char* kind, ui::ControlState state) {
    // Kind and state are both in the name, so loads for different states do not cancel each other;
    // "image" with state value 1 gives sdk.webimage.button.image.1.
    return std::string("sdk.webimage.button.") + kind + "." + std::to_string(static_cast<std::uint32_t>(state));
}

void cancelSlot(ui::View& view, const std::string& slot) {
    if (const auto* load = view.attached<SlotLoad>(slot)) {
        if (load->operation) load->operation->cancel();
    }
}

void rememberSlot(ui::View& view, const std::string& slot) {
    std::vector<std::string> slots;
    if (const auto* known = view.attached<std::vector<std::string>>(kSlotListKey)) slots = *known;
    if (std::find(slots.begin(), slots.end(), slot) != slots.end()) return;
    slots.push_back(slot);
    view.setAttachedValue(kSlotListKey, std::move(slots));
}

// The pixel size an image view draws its picture at: its bounds at the
// screen's scale.
DrawnSize drawnSizeOf(const ui::View& view) {
    const double scale = ui::Screen::mainScreen().scale();
    // Rounded up so the size does not fall short of the view: 33.4 points at scale 2 is 66.8,
    // giving 67. Empty bounds give 0, which isKnown() reports as not known.
    return {static_cast<int>(std::ceil(view.bounds().size.width * scale)),
            static_cast<int>(std::ceil(view.bounds().size.height * scale))};
}

void load(const std::shared_ptr<ui::View>& view, const std::string& slot, const std::string& url,
          const ImagePtr& placeholder, Apply apply, WebImageCompletion completion, DrawnSize drawn = {}) {
    if (!view) return;
    cancelSlot(*view, slot);
    rememberSlot(*view, slot);
    apply(*view, placeholder);

    auto token = std::make_shared<const int>(0);
    // Must be in place before the download is asked for: a memory hit calls back inside that call
    // and would be dropped without a matching token.
    view->setAttachedValue(slot, SlotLoad{url, nullptr, token});
    // A view that has gone hears nothing; nor does a slot that has moved on.
    auto operation = WebImageManager::sharedManager().downloadImageWithURL(
        url,
        base::guard(std::weak_ptr<ui::View>(view),
                    [slot, token, apply = std::move(apply), completion = std::move(completion)](
                        ui::View& v, ImagePtr image, const std::optional<fnd::Error>& error, ImageCacheType type,
                        const std::string& address) {
                        const auto* current = v.attached<SlotLoad>(slot);
                        if (!current || current->token != token) return;
                        if (image) {
                            apply(v, image);
                            v.setNeedsLayout();
                        }
                        if (completion) completion(image, error, type, address);
                    }),
        drawn);
    // A memory hit has already finished inside the call; keep the operation
    // only while it can still be cancelled.
    if (const auto* current = view->attached<SlotLoad>(slot); current && current->token == token) {
        // The token is checked again because a completion run inside the call may have started
        // another load in this slot, whose record must not be overwritten.
        view->setAttachedValue(slot, SlotLoad{url, operation->isFinished() ? nullptr : operation, token});
    }
}

}  // namespace

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url, ImagePtr placeholder,
                     WebImageCompletion completion) {
    // The size is worked out before load can turn a null view away, hence the check here.
    load(view, kImageViewSlot, url, placeholder,
         [](ui::View& v, const ImagePtr& image) { static_cast<ui::ImageView&>(v).setImage(image); },
         std::move(completion), view ? drawnSizeOf(*view) : DrawnSize{});
}

void setImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url, ui::ControlState state,
                     ImagePtr placeholder, WebImageCompletion completion) {
    // No drawn size is passed, so a button's picture is not made smaller.
    load(button, buttonSlot("image", state), url, placeholder,
         [state](ui::View& v, const ImagePtr& image) { static_cast<ui::Button&>(v).setImage(image, state); },
         std::move(completion));
}

void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               ui::ControlState state, ImagePtr placeholder, WebImageCompletion completion) {
    load(button, buttonSlot("background", state), url, placeholder,
         [state](ui::View& v, const ImagePtr& image) {
             static_cast<ui::Button&>(v).setBackgroundImage(image, state);
         },
         std::move(completion));
}

void cancelCurrentImageLoad(ui::View& view) {
    const auto* slots = view.attached<std::vector<std::string>>(kSlotListKey);
    if (!slots) return;
    for (const auto& slot : *slots) {
        cancelSlot(view, slot);
        // With the record gone, a late result finds no token to match, and imageURLOf finds no
        // address for the slot.
        view.removeAttachedValue(slot);
    }
}

std::string imageURLOf(const ui::View& view) {
    for (const std::string& slot : {std::string(kImageViewSlot), buttonSlot("image", ui::ControlState::Normal)}) {
        // The record outlives its load, so the address is still given after the picture has
        // arrived or failed.
        if (const auto* load = view.attached<SlotLoad>(slot)) return load->url;
    }
    return {};
}

}  // namespace sdk
