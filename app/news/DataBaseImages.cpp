// The picture queries of the application database: image records kept as
// PNG blobs by image id. Part of DataBase (DataBase.h), defined beside the
// record they fill; every value is bound.

#include <sqlite3.h>

#include "app/news/ImageShow.h"
#include "app/storage/DataBase.h"
#include "app/storage/sql/ImageBlob.h"
#include "app/storage/sql/SqlStatement.h"
#include "app/storage/sql/Stamps.h"

using storage_internal::imageOfBlob;
using storage_internal::nowStamp;
using storage_internal::pngOf;
using storage_internal::SqlStatement;

// ---- images ----

bool DataBase::saveImage(const ImageShow& image) {
    // An explicit save without an id is reported as failed, whereas saveImageLocked lets it pass.
    if (!image.hasImageId()) return false;
    std::lock_guard lock(mutex_);
    return saveImageLocked(image);
}

// A record without an id has nothing to store, which is no failure of the
// item that carries it.
bool DataBase::saveImageLocked(const ImageShow& image) {
    if (!image.hasImageId()) return true;
    // Replacing drops the old row of the same ImageID, so CreateTime restarts as well;
    // deleteOutDateNews measures a picture's age from it.
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO Image (ImageID, Src, Caption, ModifiedDate, Width, Height, Data, "
                        "Type, CreateTime) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindText(1, image.imageId);
    insert.bindText(2, image.src);
    insert.bindText(3, image.caption);
    insert.bindText(4, image.modifiedDate);
    insert.bindDouble(5, image.width);
    insert.bindDouble(6, image.height);
    insert.bindBlob(7, pngOf(image.image()));
    insert.bindInt(8, image.type);
    insert.bindText(9, nowStamp());
    return insert.run();
}

bool DataBase::updateImage(const ImageShow& image) {
    if (!image.hasImageId()) return false;
    std::lock_guard lock(mutex_);
    return updateImageLocked(image);
}

// Changes the picture data and its time, which also postpones its removal by age; source, caption
// and size stay as stored. An id with no row matches nothing, which is no error in SQL, so this
// never adds a record.
bool DataBase::updateImageLocked(const ImageShow& image) {
    if (!image.hasImageId()) return true;
    SqlStatement update(*statements_, database_, "UPDATE Image SET Data = ?, CreateTime = ? WHERE ImageID = ?");
    update.bindBlob(1, pngOf(image.image()));
    update.bindText(2, nowStamp());
    update.bindText(3, image.imageId);
    return update.run();
}

// Reads the picture alone, without building a record round it. An empty or unknown id gives null.
ui::ImagePtr DataBase::UIImageByID(std::string_view imageId) {
    if (imageId.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Data FROM Image WHERE ImageID = ?");
    select.bindText(1, imageId);
    if (!select.step()) return nullptr;
    return imageOfBlob(select.blob(0));
}

// The news, subject and advert readers call this while they already hold mutex_, so the lock below
// is taken a second time on the same thread and mutex_ has to permit that.
std::shared_ptr<ImageShow> DataBase::imageByID(std::string_view imageId) {
    if (imageId.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_,
                        "SELECT Src, Caption, ModifiedDate, Width, Height, Data, Type FROM Image WHERE ImageID = ?");
    select.bindText(1, imageId);
    if (!select.step()) return nullptr;
    auto image = ImageShow::create();
    image->imageId = std::string(imageId);
    image->src = select.text(0);
    image->caption = select.text(1);
    image->modifiedDate = select.text(2);
    image->width = select.real(3);
    image->height = select.real(4);
    // The record is returned even when the blob yields no picture, so its source, caption and size
    // still reach the caller.
    if (auto picture = imageOfBlob(select.blob(5))) image->setImage(std::move(picture));
    image->type = static_cast<std::int32_t>(select.integer(6));
    return image;
}
