#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "platform/ui/image/Image.h"

// One picture of a news item, subject, advert or weather icon, with the
// image once it is downloaded or read from the application database (table
// Image, keyed by imageId).
class ImageShow : public ModelClass<ImageShow, DicElement> {
public:
    enum class LoadState : std::int32_t { None = 0, Loaded = 1, Loading = 2, Failed = 3 };
    enum class Reload { No, Yes };

    std::optional<std::string> imageId;
    std::optional<std::string> imageTypeId;
    std::optional<std::string> itemId;
    std::optional<std::string> caption;
    std::optional<std::string> src;
    std::optional<std::string> alt;
    std::optional<std::string> linkUrl;
    std::optional<std::string> createdDate;
    std::optional<std::string> modifiedDate;
    double width = 0;
    double height = 0;
    // The picture kind kept in the database (1: weather icon); a reply never
    // sets it.
    std::int32_t type = 0;

    static void describeFields(ModelFieldList<ImageShow>& f);

    // Fills from the reply, then looks the picture up in the database; the
    // type is 0 whatever the reply held.
    void fillFromReply(const base::Dictionary& reply) override;

    const ui::ImagePtr& image() const { return image_; }
    // A picture marks the record loaded; taking it away marks it not loaded,
    // unless a download is under way.
    void setImage(ui::ImagePtr image);
    LoadState loadState() const { return loadState_; }
    void setLoadState(LoadState state) { loadState_ = state; }

    // The held picture, or (when none is held or Reload::Yes) the one the
    // database keeps under imageId.
    ui::ImagePtr queryImage(Reload reload);

    // Writes the whole row (nothing without an imageId).
    void saveToDB() const;
    // Replaces the stored picture of the row (nothing without an imageId).
    void updateToDB() const;

    bool hasImageId() const { return imageId && !imageId->empty(); }

private:
    ui::ImagePtr image_;
    LoadState loadState_ = LoadState::None;
};
