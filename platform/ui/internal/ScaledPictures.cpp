/*
 * Scaled cairo surfaces sit in a list ordered by use, and a map of list iterators finds them by
 * key; keep and drop change both along with the byte total. Ask fits before keep, which makes room
 * by evicting but does not itself refuse a surface larger than the limit.
 */
#include "platform/ui/internal/ScaledPictures.h"

namespace ui::detail {

namespace {

std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * height * 4; }

}  // namespace

ScaledPictures::~ScaledPictures() {
    for (Kept& kept : kept_) cairo_surface_destroy(kept.surface);
}

bool ScaledPictures::fits(int width, int height) const {
    return width > 0 && height > 0 && bytesOf(width, height) <= byteLimit_;
}

cairo_surface_t* ScaledPictures::find(const Image& image, int width, int height, cairo_filter_t filter) {
    const auto found = byKey_.find(Key{&image.pixels(), width, height, filter});
    if (found == byKey_.end()) return nullptr;
    const auto kept = found->second;
    // Another buffer made where a dropped one was is not the kept one's.
    if (kept->source.lock() != image.sharedPixels()) {
        drop(kept);
        return nullptr;
    }
    // Splicing moves the node without invalidating iterators, so the map entry stays right.
    kept_.splice(kept_.begin(), kept_, kept);
    return kept->surface;
}

void ScaledPictures::keep(const Image& image, int width, int height, cairo_filter_t filter,
                          cairo_surface_t* surface) {
    const Key key{&image.pixels(), width, height, filter};
    if (const auto found = byKey_.find(key); found != byKey_.end()) drop(found->second);
    const std::size_t bytes = bytesOf(width, height);
    while (!kept_.empty() && bytes_ + bytes > byteLimit_) drop(std::prev(kept_.end()));
    kept_.push_front(Kept{key, image.sharedPixels(), surface, bytes});
    byKey_[key] = kept_.begin();
    bytes_ += bytes;
}

void ScaledPictures::drop(std::list<Kept>::iterator kept) {
    bytes_ -= kept->bytes;
    cairo_surface_destroy(kept->surface);
    // The key is read from the list node, so the map entry has to go first.
    byKey_.erase(kept->key);
    kept_.erase(kept);
}

}  // namespace ui::detail
