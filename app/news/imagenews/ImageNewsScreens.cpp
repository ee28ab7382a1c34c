/*
 * Connects the image news screens to the screen table, so that they can be opened by name with a
 * set of properties. Opening a gallery builds a model from the properties, gives it to a
 * controller and only then starts loading. A gallery that is already there takes the loader's path
 * instead, which swaps the model inside the existing controller.
 */
#include "app/news/imagenews/ImageNewsScreens.h"

#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/network/NullSafe.h"
#include "app/news/imagenews/ImageGelleryController.h"
#include "app/news/imagenews/ImageNews.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"

namespace {

// The item's model from the opener's values, its pictures on their way.
std::shared_ptr<ImageNewsDetailModel> galleryModelFrom(const ScreenTable::Properties& properties) {
    auto model = ImageNewsDetailModel::create();
    const base::Dictionary advert = dictionaryObjectForKey(properties, "imageNews");
    // The key's presence alone selects the advert form, in which the fields sit one level down and
    // the id is spelled "newsId" instead of "newsID".
    const bool fromAdvert = properties.find("imageNews") != nullptr;
    const base::Dictionary& fields = fromAdvert ? advert : properties;
    model->newsID = stringObjectForKey(fields, fromAdvert ? "newsId" : "newsID");
    model->title = stringObjectForKey(fields, "title");
    // A missing or null picture stays unset rather than becoming "", because the old service's
    // reply fills imageURL only while it is unset.
    if (const base::Value* picture = fields.find("imageURL"); picture && !picture->isNull()) {
        model->imageURL = stringObjectForKey(fields, "imageURL");
    }
    model->link = stringObjectForKey(fields, "link");
    model->shareLink = stringObjectForKey(fields, "shareLink");
    return model;
}

void startLoading(ImageNewsDetailModel& model, const ScreenTable::Properties& properties) {
    const base::Array pictures = arrayObjectForKey(properties, "pics");
    // Known pictures win over the link, and on this path no request is made and no click is
    // counted.
    if (!pictures.empty()) {
        model.getPics(pictures);
        return;
    }
    const bool fromAdvert = properties.find("imageNews") != nullptr;
    const std::string link = stringObjectForKey(fromAdvert ? dictionaryObjectForKey(properties, "imageNews") : properties,
                                                "link");
    model.getNewsByID(model.newsID, link);
}

std::shared_ptr<ui::ViewController> makeGallery(const ScreenTable::Properties& properties) {
    auto model = galleryModelFrom(properties);
    auto controller = ImageGelleryController::create();
    controller->setCurrentGalleryModel(model);
    controller->reloadWhenReady();
    controller->addToolBarToImageGallery();
    controller->addCaptionBarToImageGallery();
    controller->addNavigationBar();
    auto gallery = controller->currentGarrey();
    controller->handOverToGallery();
    // Loading starts last because getPics reports its pictures before it returns; the controller
    // has to be set up with the model by then.
    startLoading(*model, properties);
    ScreenTable::handModelAlong(*gallery, model);
    // The gallery is the screen handed back, not its controller. loadGallery later reaches the
    // controller through the value attached to the screen's view.
    return gallery;
}

// A kept gallery shows a further item: the new model takes the place of
// the last one, whose pictures leave the gallery at once, and the gallery
// reloads when the new pictures are in.
bool loadGallery(ui::ViewController& screen, const ScreenTable::Properties& properties) {
    const auto* attached =
        screen.view()->attached<std::shared_ptr<ImageGelleryController>>(ImageGelleryController::kAttachedKey);
    // A screen without an attached controller is refused before anything has been changed.
    if (!attached || !*attached) return false;
    ImageGelleryController& controller = **attached;
    auto model = galleryModelFrom(properties);
    controller.setCurrentGalleryModel(model);
    controller.reloadWhenReady();
    // The new model has no pictures yet, so this reload clears the previous item's. It has to run
    // before startLoading, which may add known pictures at once.
    controller.reloadGallery();
    startLoading(*model, properties);
    ScreenTable::handModelAlong(screen, model);
    return true;
}

}  // namespace

void registerImageNewsScreens() {
    ScreenTable::registerMaker("ImageNews", [](const ScreenTable::Properties&) { return ImageNews::create(); });
    ScreenTable::registerMaker("ImageGelleryController", makeGallery);
    ScreenTableLoaders::registerLoader("ImageGelleryController", loadGallery);
}
