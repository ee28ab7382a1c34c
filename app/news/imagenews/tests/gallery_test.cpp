// The gallery of an image news item: the title bar's position, captions,
// an empty picture list, an item known only by its id, saving to the
// album, sharing, favourites (state, toggle, failure, sign-in), comments,
// the slide show, thumbnails, the device's favourites store, and the
// golden picture with the bars.

#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/news/imagenews/ImageGalleryBars.h"
#include "app/news/imagenews/ImageGaralleryToolbar.h"
#include "app/news/imagenews/ImageNewsThumbnailsVC.h"
#include "app/news/imagenews/tests/imagenews_fixture.h"
#include "backend/Envelope.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace imagenews_test {
namespace {

// Drives the image news gallery against scripted hosts and a loop turned by hand, and checks what
// a user would see or a host would receive. A typical test opens a gallery, acts on it through a
// bar, a tap or a direct call, lets the loop settle, then reads labels, toasts and recorded
// requests. The favourites tests play two sources against each other, the store on the device and
// the host's answer, so the sign-in comes before the gallery opens and a stored record before its
// item is loaded. Where an answer must arrive late, a gate holds the reply while the same gallery
// takes a further item.
constexpr const char* kUser = "10086";

// A body that does not parse, or that is no JSON object, gives an empty dictionary, so a lookup
// finds nothing. The gated server handler below relies on this and tests the pointer before using
// it.
base::Dictionary jsonBodyOf(const backend::RecordedRequest& request) {
    auto parsed = base::json::parse(request.body);
    return parsed && parsed->isDictionary() ? *parsed->asDictionary() : base::Dictionary{};
}

// Adds the steps the tool bar tests repeat. Sign-in, opening a gallery, settling and the request
// log come from the fixture base.
class GalleryTest : public ImageNewsTest {
protected:
    // Goes through the gallery's controller and gives null when there is none, so a test can
    // assert on the result before touching a button.
    std::shared_ptr<ImageGaralleryToolbar> toolbarOf(VekTaGalleryViewController& gallery) {
        auto controller = controllerOf(gallery);
        return controller ? controller->imageGalleryToolbar() : nullptr;
    }

    // Presses the favourite button and waits for the old host's answer.
    void pressFavourite(ImageGaralleryToolbar& bar, const std::string& path, std::size_t requestsBefore) {
        // A fatal assertion in here ends this helper alone; the calling test still runs on to its
        // own checks.
        ASSERT_TRUE(ui::TouchDriver::tap(*bar.saveButton()));
        // The log keeps earlier requests to the same path, so the wait is for more than the
        // caller's count: 0 for a first press, 1 once one press has been recorded there. Waiting
        // for the request first makes sure the settling that follows covers its answer.
        ASSERT_TRUE(loop.runUntil([&] { return requestsFor(path).size() > requestsBefore; }));
        settleWithPictures();
    }
};

TEST_F(GalleryTest, the_title_bar_counts_the_pictures_and_the_captions_follow) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto controller = controllerOf(*gallery);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->navigationBar()->titleLabel()->text(), "图片1/10");
    // Indexes start at 0 while the title counts from 1, so index 2 must read as picture 3 of 10.
    gallery->gotoImageByIndex(2, false);
    settleWithPictures();
    EXPECT_EQ(controller->navigationBar()->titleLabel()->text(), "图片3/10");
    // A picture's own caption is looked up by the same zero-based index, whereas the caption bar's
    // title label shows the title of the whole item and does not change with the picture.
    EXPECT_EQ(controller->photoGalleryCaptionForPhotoAtIndex(*gallery, 2), "高楼的倒影");
    EXPECT_EQ(controller->imageGalleryCaption()->captionTitleLabel()->text(), "城市夜景灯光秀");
    EXPECT_TRUE(gallery->cycleEnable());

    // The state before the tap is kept, so the check holds whether captions start shown or hidden;
    // only the flip matters.
    const bool shown = gallery->showCaption();
    ASSERT_TRUE(ui::TouchDriver::tap(*controller->imageGalleryCaption()->switchCaptionButton()));
    EXPECT_NE(gallery->showCaption(), shown);
    EXPECT_TRUE(controller->imageGalleryCaption()->switchCaptionButton()->isSelected());
}

// The three bars are loaded from the interface files named after their
// classes; the tool bar keeps a name it is given.
TEST_F(GalleryTest, the_bars_come_from_the_interface_files_named_after_their_classes) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto controller = controllerOf(*gallery);
    ASSERT_TRUE(controller);
    struct Case {
        std::shared_ptr<ui::ViewController> bar;
        const char* file;
        const char* root;
    };
    const Case cases[] = {
        {controller->navigationBar(), ImageGalleryNavigation::kInterfaceFileName, "galleryNavigationBar"},
        {controller->imageGalleryCaption(), ImageGalleryCaption::kInterfaceFileName, "galleryCaptionBar"},
        {controller->imageGalleryToolbar(), ImageGaralleryToolbar::kInterfaceFileName, "galleryToolbar"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.bar) << c.file;
        // The constant serves as both the expected class name and the key in the nib registry,
        // which ties the two together: renaming a bar class without its interface file fails here.
        // The root view's name then shows that this file's view was really loaded.
        EXPECT_EQ(c.bar->className(), c.file);
        EXPECT_EQ(c.bar->nibName(), "") << c.file << ": the file named after the class";
        EXPECT_TRUE(ui::NibRegistry::contains(c.file)) << c.file;
        EXPECT_EQ(c.bar->view()->name(), c.root) << c.file;
    }
    auto named = ImageGaralleryToolbar::initWithNibName("OtherToolbar");
    EXPECT_EQ(named->nibName(), "OtherToolbar");
    // The view is asked for before the button, and && keeps that order, so the button is looked up
    // only once a view exists.
    EXPECT_TRUE(named->view() && named->saveButton()) << "a name that holds no bar still gives one";
}

TEST_F(GalleryTest, an_empty_picture_list_never_turns_ready) {
    auto model = ImageNewsDetailModel::create();
    int told = 0;
    // The token has to stay in a variable. Dropped at once, it would end the observation, and the
    // count would stay 0 whatever the model did.
    auto observation = model->observeReady([&](bool) { ++told; });
    model->getNewsByID("i03", "http://api.quvimarsk.test/news/imagenews/i03.json");
    settleWithPictures();
    EXPECT_FALSE(model->bReady());
    EXPECT_EQ(told, 0);
    // The share link can only have come from the reply, so it shows that the answer arrived and
    // was read. Without this check, a request that never came back would also leave the model
    // unready and the count at 0.
    EXPECT_EQ(model->shareLink, "http://m.quvimarsk.test/imagenews/i03.html");

    // A dropped observation is not told.
    auto other = ImageNewsDetailModel::create();
    // This observer raises the same counter as the first one. The model does turn ready below, so
    // a count still at 0 means that the dropped observer was passed over, not that there was
    // nothing to tell.
    auto dropped = other->observeReady([&](bool) { ++told; });
    dropped.reset();
    other->getPics(base::Array{base::Dictionary{{"picstitle", "一"}, {"picmsurl", "http://a.test/1.png"}}});
    EXPECT_TRUE(other->bReady());
    EXPECT_EQ(told, 0);
}

TEST_F(GalleryTest, pictures_handed_over_are_read_from_picstitle_and_picmsurl) {
    auto model = ImageNewsDetailModel::create();
    // Handing pictures over makes the model ready within the call, so the loop is not turned
    // before the checks. Each entry gives one picture in the same place, even when its keys are
    // unknown: three entries in, three pictures out, the last with empty title and address.
    model->getPics(base::Array{
        base::Dictionary{{"picstitle", "郁金香花田"}, {"picmsurl", "http://static.broadcaster.test/news/n3.png"}},
        base::Dictionary{{"picstitle", base::Value()}, {"picmsurl", "http://static.broadcaster.test/news/n4.png"}},
        // A picture-list reply's keys are not those of a handed-over picture.
        base::Dictionary{{"caption", "樱花大道"}, {"imgurl", "http://static.broadcaster.test/news/n5.png"}},
    });
    EXPECT_TRUE(model->bReady());
    ASSERT_EQ(model->news.size(), 3u);
    EXPECT_EQ(model->news[0]->title, "郁金香花田");
    EXPECT_EQ(model->news[0]->imageURL, "http://static.broadcaster.test/news/n3.png");
    EXPECT_EQ(model->news[1]->title, "");
    EXPECT_EQ(model->news[1]->imageURL, "http://static.broadcaster.test/news/n4.png");
    EXPECT_EQ(model->news[2]->title, "");
    EXPECT_EQ(model->news[2]->imageURL, "");

    // A caption or address of another kind reads as empty, not as its digits or JSON.
    for (const base::Value& other : {base::Value(12), base::Value(base::Array{base::Value(12)}),
                                     base::Value(base::Dictionary{{"a", 1}})}) {
        SCOPED_TRACE(other.description());
        auto odd = ImageNewsDetailModel::create();
        // The same odd value goes into both fields, so one round covers caption and address. The
        // size check shows that the entry is kept with empty texts, not skipped.
        odd->getPics(base::Array{base::Dictionary{{"picstitle", other}, {"picmsurl", other}}});
        ASSERT_EQ(odd->news.size(), 1u);
        EXPECT_EQ(odd->news[0]->title, "");
        EXPECT_EQ(odd->news[0]->imageURL, "");
    }
}

TEST_F(GalleryTest, an_item_known_by_its_id_asks_the_old_service) {
    // The opener gives neither a link nor pictures, so the id is all the gallery has to ask with.
    // The item also sits one level down, under "imageNews", with its id spelt "newsId"; list rows
    // pass "newsID" at the top level.
    auto gallery = openGallery(base::Dictionary{{"imageNews", base::Dictionary{{"newsId", "i77"}, {"title", "湖光"}}}});
    ASSERT_TRUE(gallery);
    const auto asked = requestsFor("/Json");
    ASSERT_EQ(asked.size(), 1u);
    // The method name and the id are searched for in the raw text, which leaves the check
    // independent of how the request wraps them.
    EXPECT_NE(asked[0].body.find("GetImageNewsById"), std::string::npos);
    EXPECT_NE(asked[0].body.find("i77"), std::string::npos);
    auto model = controllerOf(*gallery)->currentGalleryModel();
    ASSERT_EQ(model->news.size(), 4u);
    EXPECT_EQ(model->news[1]->title, "晨雾中的古桥");
    EXPECT_EQ(model->news[1]->newsID, "p2");
    EXPECT_EQ(model->news[1]->thumbURL, model->news[1]->imageURL);
    // The opener gave no list picture, so the model takes one from the answer. An "imageURL" key
    // in the opener's values, even an empty one, would have stopped that.
    EXPECT_EQ(model->imageURL, "http://static.broadcaster.test/news/n1.png");
    EXPECT_EQ(controllerOf(*gallery)->navigationBar()->titleLabel()->text(), "图片1/4");
}

// A list row hands its pictures over; a row that has none (JSON null or an
// empty list) has them asked for by the item's id instead.
TEST_F(GalleryTest, a_list_rows_pictures_are_handed_over_and_a_row_without_any_asks_by_its_id) {
    const base::Array pictures{
        base::Dictionary{{"picstitle", "郁金香花田"}, {"picmsurl", "http://static.broadcaster.test/news/n3.png"}}};
    // Link and share link are present but empty, so the single entry in "pics" is the only source
    // of pictures. It has to be enough by itself, without a request to the old service.
    auto handed = openGallery(base::Dictionary{
        {"newsID", "i77"}, {"title", "湖光"}, {"link", ""}, {"shareLink", ""}, {"pics", pictures}});
    ASSERT_TRUE(handed);
    EXPECT_TRUE(requestsFor("/Json").empty());
    ASSERT_EQ(controllerOf(*handed)->currentGalleryModel()->news.size(), 1u);
    EXPECT_EQ(controllerOf(*handed)->currentGalleryModel()->news[0]->title, "郁金香花田");

    for (const base::Value& none : {base::Value(), base::Value(base::Array{})}) {
        SCOPED_TRACE(none.description());
        // Requests pile up over the whole test, so each round counts from where the last one
        // ended: exactly one more must appear, and the newest is the one to read.
        const std::size_t before = requestsFor("/Json").size();
        auto gallery = openGallery(base::Dictionary{
            {"newsID", "i77"}, {"title", "湖光"}, {"link", ""}, {"shareLink", ""}, {"pics", none}});
        ASSERT_TRUE(gallery);
        const auto asked = requestsFor("/Json");
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_NE(asked.back().body.find("i77"), std::string::npos);
        // Four pictures is what the old service answers for i77, so the list came from there and
        // not from the row.
        EXPECT_EQ(controllerOf(*gallery)->currentGalleryModel()->news.size(), 4u);
    }
}

TEST_F(GalleryTest, a_kept_gallery_takes_a_further_item_with_its_bars) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto controller = controllerOf(*gallery);
    ASSERT_TRUE(controller);
    // The gallery is taken off the screen but stays alive through the test's own pointer, which is
    // what lets the next load reuse it with its controller and bars.
    host->dismissViewControllerAnimated(ui::Animated::No);
    settleWithPictures();

    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*gallery, "ImageGelleryController",
                                               base::Dictionary{{"newsID", "i77"}, {"title", "湖光"}}));
    EXPECT_EQ(controllerOf(*gallery), controller) << "the same controller";
    auto model = controller->currentGalleryModel();
    // After a reload one model object is shared by the screen table, the controller and the tool
    // bar. If the tool bar kept the earlier one, saving, sharing and favourites would act on the
    // item that was shown before.
    EXPECT_EQ(ScreenTable::modelHandedAlong(*gallery), model);
    EXPECT_EQ(model->newsID, "i77");
    EXPECT_EQ(controller->imageGalleryToolbar()->currentGalleryModel(), model);
    EXPECT_EQ(controller->imageGalleryCaption()->captionTitleLabel()->text(), "湖光");
    host->presentViewController(gallery, ui::Animated::No);
    settleWithPictures();
    waitForCurrentPicture(*gallery);
    ASSERT_EQ(model->news.size(), 4u);
    // The total must fall from 10 to 4. A title still counting to 10 would mean that the gallery
    // kept the former item's pictures after the new model turned ready.
    EXPECT_EQ(controller->navigationBar()->titleLabel()->text(), "图片1/4") << "reloaded once ready";

    EXPECT_FALSE(ScreenTableLoaders::loadScreen(*ui::ViewController::create(), "ImageGelleryController", {}))
        << "a screen the maker did not make";
}

TEST_F(GalleryTest, a_list_picture_given_by_the_opener_stays_even_when_empty) {
    // The key is present with an empty value, and its presence is what counts: the address from
    // the answer must not fill it in.
    auto gallery = openGallery(base::Dictionary{{"newsID", "i77"}, {"title", "湖光"}, {"imageURL", ""}});
    ASSERT_TRUE(gallery);
    auto model = controllerOf(*gallery)->currentGalleryModel();
    // Four pictures prove that the answer was read. Had it not come, the list picture would be
    // empty anyway and the next check would prove nothing.
    ASSERT_EQ(model->news.size(), 4u) << "the old service answered";
    EXPECT_EQ(model->imageURL, "");
}

TEST_F(GalleryTest, the_album_toast_comes_after_the_write_and_says_how_it_went) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto bar = toolbarOf(*gallery);
    ASSERT_TRUE(bar);
    // Saving needs the full-size picture in memory, so its presence is asserted first; otherwise a
    // missing toast could not be told from a missing picture.
    ASSERT_TRUE(gallery->currentPhoto() && gallery->currentPhoto()->fullsize());

    // The call returns before the write is done. The toast list is read at once, with no turn of
    // the loop in between, because settling first would hide a message shown too early.
    bar->saveCurrentDetailPhotoToAlbum();
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());  // nothing said before the write
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), ImageGaralleryToolbar::kSavedToAlbumToast);
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);

    // The failure is armed only after the first save has succeeded. The album must still hold one
    // file afterwards, the one from that first save, while the toast changes to the failure text.
    media::PhotoAlbum::failNextSave(fnd::Error(std::string(media::kAssetsLibraryErrorDomain),
                                               media::kAssetsLibraryWriteFailedError));
    bar->saveCurrentDetailPhotoToAlbum();
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), ImageGaralleryToolbar::kSaveToAlbumFailedToast);
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
}

TEST_F(GalleryTest, share_posts_the_notification_and_opens_the_sheet) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    // Moving to the second picture tells the item's values from the picture's: the posted address
    // must be that of n2, while title and share link stay those of item i01.
    gallery->gotoImageByIndex(1, false);
    settleWithPictures();
    // The recorder has to exist before the share call, since the post happens during that call and
    // is read straight after it.
    fnd::testing::NotificationRecorder recorder(VekTaGalleryViewController::kShowShareViewNotification);
    toolbarOf(*gallery)->shareCurrentDetailPhoto();

    const auto records = recorder.records();
    ASSERT_EQ(records.size(), 1u);
    const base::Value& info = records[0].notification.userInfo;
    EXPECT_EQ(*info.findString("key"), "城市夜景灯光秀");
    EXPECT_EQ(*info.findString("title"), "城市夜景灯光秀");
    EXPECT_EQ(*info.findString("imageURL"), "http://static.broadcaster.test/news/n2.png");
    EXPECT_EQ(*info.findString("sharelink"), "http://m.quvimarsk.test/imagenews/i01.html");
    const auto& sheet = sdk::ShareClient::shared().sheet();
    ASSERT_TRUE(sheet.has_value());
    // The sheet refers to its controller weakly, so the pointer is locked before it is compared
    // with the gallery.
    EXPECT_EQ(sheet->controller.lock(), gallery);
}

TEST_F(GalleryTest, a_signed_in_user_without_stored_favourites_asks_the_host) {
    signIn(kUser);
    // The host keeps the item as this user's favourite.
    server.route("host.old", "POST", "/news/favs/isfav",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"status":"1"}})"));
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    // Seeing the request only shows that the question went out. The settling after it brings the
    // answer in, and only then can the button show it.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/news/favs/isfav").empty(); }));
    settleWithPictures();
    const auto body = jsonBodyOf(requestsFor("/news/favs/isfav")[0]);
    EXPECT_EQ(*body.findString("newstype"), "2");
    EXPECT_EQ(*body.findString("newsid"), "i01");
    EXPECT_EQ(*body.findString("uid"), kUser);
    EXPECT_TRUE(toolbarOf(*gallery)->saveButton()->isSelected());
}

TEST_F(GalleryTest, a_favourite_answer_overtaken_by_a_further_item_is_dropped) {
    signIn(kUser);
    // The host keeps i01 and i77 as favourites, i02 not; i77's answer is
    // held back until i02's has come.
    backend::testing::ReplyGate gate;
    // The handler captures the gate's future and blocks on it for i77 alone. The loop goes on
    // turning meanwhile and i02 is answered, so the two replies arrive in the opposite order to
    // their questions. In this reply "0" means not a favourite and "1" means a favourite.
    server.handle("host.old", "POST", "/news/favs/isfav",
                  [future = gate.future()](const backend::RecordedRequest& request) {
        const base::Dictionary body = jsonBodyOf(request);
        const std::string* item = body.findString("newsid");
        if (item && *item == "i77") future.wait();
        const std::string status = item && *item == "i02" ? "0" : "1";
        return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"status":")" + status + R"("}})");
    });
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto bar = toolbarOf(*gallery);
    ASSERT_TRUE(bar->saveButton()->isSelected()) << "i01 is a favourite";
    host->dismissViewControllerAnimated(ui::Animated::No);
    settleWithPictures();

    // The two loads follow each other without settling, so i77's question is still open when i02
    // takes over the gallery.
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*gallery, "ImageGelleryController",
                                               base::Dictionary{{"newsID", "i77"}, {"title", "湖光"}}));
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(
        *gallery, "ImageGelleryController",
        base::Dictionary{{"newsID", "i02"}, {"link", "http://api.quvimarsk.test/news/imagenews/i02.json"}}));
    // The button starts out selected because of i01, so its turning off is the visible sign to
    // wait for. Opening the gate before that would let i77's answer come first and the overtaking
    // would not be tested.
    ASSERT_TRUE(loop.runUntil([&] { return !bar->saveButton()->isSelected(); })) << "i02's answer has come";
    gate.open();
    settleWithPictures();
    // Three questions, for i01, i77 and i02, confirm that i77 really was asked about. Without its
    // late answer the last check would pass for no reason.
    EXPECT_EQ(requestsFor("/news/favs/isfav").size(), 3u);
    EXPECT_EQ(bar->currentGalleryModel()->newsID, "i02");
    EXPECT_FALSE(bar->saveButton()->isSelected()) << "i77's late answer does not mark i02";
}

TEST_F(GalleryTest, the_toggle_follows_the_hosts_answer_and_turns_back_on_failure_leaving_the_store_alone) {
    signIn(kUser);
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto bar = toolbarOf(*gallery);
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/news/favs/isfav").empty(); }));
    settleWithPictures();
    ASSERT_FALSE(bar->saveButton()->isSelected());

    // First of three presses: an addition the host accepts, a removal it refuses, then a removal
    // it accepts. The button ends up on, on and off.
    pressFavourite(*bar, "/news/favs/addfav", 0);
    EXPECT_TRUE(bar->saveButton()->isSelected());
    EXPECT_EQ(sdk::Toast::lastText(), ImageGaralleryToolbar::kAddedToast);
    EXPECT_EQ(*jsonBodyOf(requestsFor("/news/favs/addfav")[0]).findString("newstype"), "2");
    // A change the host accepts is not copied into the device's store. That matters because a user
    // with stored favourites is answered from the store on opening, without a question to the
    // host.
    EXPECT_TRUE(ImageNewsSavedFavoModel::sharedModel().savedNews().empty());

    server.route("host.old", "POST", "/news/favs/delfav",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"参数错误","data":{}})"));
    pressFavourite(*bar, "/news/favs/delfav", 0);
    EXPECT_TRUE(bar->saveButton()->isSelected());  // turned back
    EXPECT_EQ(sdk::Toast::lastText(), ImageGaralleryToolbar::kRemoveFailedToast);

    // Clearing takes away the refusal together with the other routes, so the community's usual
    // answers must be installed again before the next press.
    server.clearRoutes();
    backend::NewsCommunity::install(server);
    // The refused removal is already in the log under this path, hence 1: with 0 the wait would
    // end at once on that old request.
    pressFavourite(*bar, "/news/favs/delfav", 1);
    EXPECT_FALSE(bar->saveButton()->isSelected());
    EXPECT_EQ(sdk::Toast::lastText(), ImageGaralleryToolbar::kRemovedToast);
    EXPECT_TRUE(ImageNewsSavedFavoModel::sharedModel().savedNews().empty());
}

TEST_F(GalleryTest, a_failed_toggle_overtaken_by_a_further_item_leaves_that_items_button_alone) {
    signIn(kUser);
    // The host refuses the addition of i01, once the gallery has moved on
    // to i77, which this device keeps as the user's favourite.
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", "/news/favs/addfav",
                  gate.handler(backend::Reply::json(R"({"errorCode":1,"errorMsg":"参数错误","data":{}})")));
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto bar = toolbarOf(*gallery);
    ASSERT_FALSE(bar->saveButton()->isSelected());

    // A plain tap is used instead of pressFavourite, because that helper settles for an answer and
    // this one is held at the gate. The button turns on with the tap, before the host has said
    // anything, and that early mark is what a refusal later has to undo.
    ASSERT_TRUE(ui::TouchDriver::tap(*bar->saveButton()));
    ASSERT_TRUE(bar->saveButton()->isSelected());
    // The record needs both the item's id and the user's id, since favourites are looked up by the
    // pair. It must be stored before i77 is loaded, because loading is when the button takes its
    // state.
    auto kept = ImageNewsDetailModel::create();
    kept->newsID = "i77";
    kept->userID = kUser;
    ImageNewsSavedFavoModel::sharedModel().addNews(kept);
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*gallery, "ImageGelleryController",
                                               base::Dictionary{{"newsID", "i77"}, {"title", "湖光"}}));
    ASSERT_TRUE(bar->saveButton()->isSelected()) << "i77 is a stored favourite";

    gate.open();
    // The toast shows that the refusal has been handled, so the checks after it look at the state
    // left behind. The user is still told of the failure although the gallery has moved on; only
    // the button is left alone.
    ASSERT_TRUE(loop.runUntil([] { return sdk::Toast::lastText() == ImageGaralleryToolbar::kAddFailedToast; }));
    settleWithPictures();
    EXPECT_EQ(bar->currentGalleryModel()->newsID, "i77");
    EXPECT_TRUE(bar->saveButton()->isSelected()) << "i01's refusal does not unmark i77";
}

TEST_F(GalleryTest, a_signed_in_user_with_stored_favourites_is_answered_by_the_store) {
    signIn(kUser);
    auto kept = ImageNewsDetailModel::create();
    kept->newsID = "i01";
    kept->userID = kUser;
    ImageNewsSavedFavoModel::sharedModel().addNews(kept);
    // Dropping the shared instance makes the next use read the file, so the test also covers that
    // addNews wrote the record and that its user id survives the round trip.
    ImageNewsSavedFavoModel::clearModel();  // read the file again

    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    settleWithPictures();
    EXPECT_TRUE(toolbarOf(*gallery)->saveButton()->isSelected());
    EXPECT_TRUE(requestsFor("/news/favs/isfav").empty());  // the store answered
}

TEST_F(GalleryTest, the_favourite_button_offers_the_sign_in_when_nobody_is_signed_in) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto bar = toolbarOf(*gallery);
    ASSERT_TRUE(ui::TouchDriver::tap(*bar->saveButton()));
    // A second of loop time carries the presentation past its animation before the presented
    // screen is looked up.
    loop.advance(1.0);
    settleWithPictures();
    auto stack =
        std::dynamic_pointer_cast<ui::NavigationController>(gallery->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isComeFromTraffic());
    EXPECT_EQ(login->backType(), 0u);
    // With nobody signed in, the tap must not mark the button early, ask the host or show a toast;
    // offering the sign-in is its only effect.
    EXPECT_FALSE(bar->saveButton()->isSelected());
    EXPECT_TRUE(requestsFor("/news/favs/addfav").empty());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

TEST_F(GalleryTest, both_comment_buttons_open_the_items_news_comments) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto controller = controllerOf(*gallery);
    // The null entry stands for the tool bar's way in: the first round taps the button in the
    // title bar, the second calls the tool bar's method directly. Both must open the same screen
    // with the same values.
    for (const auto& button : {controller->navigationBar()->commentButton(), std::shared_ptr<ui::Button>()}) {
        if (button) {
            ASSERT_TRUE(ui::TouchDriver::tap(*button));
        } else {
            controller->imageGalleryToolbar()->showCommentWithCurrentDetailPhoto();
        }
        loop.advance(1.0);
        settleWithPictures();
        auto comments =
            std::dynamic_pointer_cast<NotBuiltYetViewController>(gallery->presentedViewController());
        // A placeholder screen stands in for the comments and keeps the class name and values it
        // was opened with, which is how the hand-over can be read back. The values are compared as
        // texts, numbers included.
        ASSERT_TRUE(comments);
        EXPECT_EQ(comments->screenClassName(), "InforCommentViewController");
        const auto& values = comments->properties();
        EXPECT_EQ(*values.findString("superTypeId"), "3");
        EXPECT_EQ(*values.findString("superType"), "1");
        EXPECT_EQ(*values.findString("superId"), "i01");
        EXPECT_EQ(*values.findString("commentTitle"), "城市夜景灯光秀");
        // Without this the second round could find the comments screen of the first and pass
        // without having opened one.
        gallery->dismissViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
    }
}

TEST_F(GalleryTest, the_slide_show_runs_full_screen_and_the_back_button_closes_the_gallery) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    auto controller = controllerOf(*gallery);
    controller->imageGalleryToolbar()->goSlideMode();
    EXPECT_TRUE(gallery->isSlideMode());
    EXPECT_TRUE(gallery->isFullscreen());
    // Two intervals turn the pictures twice, from 1 to 3; the extra 0.1 puts the clock past the
    // second turn and well short of a third.
    loop.advance(VekTaGalleryViewController::kSlideInterval * 2 + 0.1);
    settleWithPictures();
    EXPECT_EQ(controller->navigationBar()->titleLabel()->text(), "图片3/10");
    // The slide show and full screen are left one by one, as the slide mode call switched on both,
    // and the loop then runs on before the back button is tapped.
    gallery->exitSliderMode();
    gallery->exitFullscreen();
    loop.advance(1.0);

    ASSERT_TRUE(ui::TouchDriver::tap(*controller->navigationBar()->backButton()));
    loop.advance(1.0);
    settleWithPictures();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(GalleryTest, a_thumbnail_turns_the_gallery_to_its_picture) {
    auto gallery = openGallery(base::Dictionary{{"imageNews", base::Dictionary{{"newsId", "i77"}, {"title", "湖光"}}}});
    ASSERT_TRUE(gallery);
    auto thumbnails = ImageNewsThumbnailsVC::create();
    // The thumbnails screen needs the gallery it will turn and the model it counts from, and gets
    // both before it is presented.
    thumbnails->setCurrentGallery(gallery);
    thumbnails->setCurrentGalleryModel(controllerOf(*gallery)->currentGalleryModel());
    gallery->presentViewController(thumbnails, ui::Animated::No);
    settleWithPictures();
    auto& grid = *thumbnails->gridView();
    EXPECT_EQ(grid.columnsCount(), 4u);
    EXPECT_EQ(grid.rowHeight(), 84);
    EXPECT_EQ(grid.marginWidth(), 4);
    EXPECT_EQ(grid.marginHeight(), 6);
    EXPECT_EQ(thumbnails->numberOfItemsInGridView(grid), 4);
    // Each thumbnail comes from its interface file, shadowed and unclipped.
    auto cell = std::dynamic_pointer_cast<ImageNewsThumbnailsCell>(
        thumbnails->gridViewCellAtIndexPath(grid, ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(ui::NibRegistry::contains(ImageNewsThumbnailsCell::kClassName));
    // A layer's shadow is drawn outside its bounds, so a cell that clipped to them would lose it.
    EXPECT_FALSE(cell->clipsToBounds());
    EXPECT_EQ(cell->layer().shadowOffset(), ui::Size(0, 2));
    EXPECT_EQ(cell->layer().shadowOpacity(), 1);
    EXPECT_EQ(cell->layer().shadowColor(), ui::Color::darkGrayColor());
    ASSERT_TRUE(cell->imageView());

    // In a grid of four columns, row 0 with position 2 is picture index 2. Choosing it has two
    // effects, checked below: the gallery turns to that picture and the thumbnails screen closes.
    thumbnails->gridViewDidSelectCellAtIndexPath(grid, ui::IndexPath::forRow(0, 2));
    loop.advance(1.0);
    settleWithPictures();
    EXPECT_EQ(gallery->currentIndex(), 2);
    EXPECT_FALSE(gallery->presentedViewController());
}

TEST_F(GalleryTest, the_store_keeps_each_users_favourites_apart_in_its_file) {
    auto& store = ImageNewsSavedFavoModel::sharedModel();
    const auto record = [](const std::string& id, const std::string& user) {
        auto made = ImageNewsDetailModel::create();
        made->newsID = id;
        made->title = "图集" + id;
        made->userID = user;
        return made;
    };
    // The same item is stored for two users, then removed for u1 only. Of the three additions one
    // is ignored and one deleted, which leaves a single record, i01 of u2, to be found again in
    // the file.
    store.addNews(record("i01", "u1"));
    store.addNews(record("i01", "u2"));
    store.addNews(record("", "u1"));  // no id: not kept
    store.deleteNews("i01", "u1");
    EXPECT_FALSE(store.isSavedNews("i01", "u1"));
    EXPECT_TRUE(store.isSavedNews("i01", "u2"));

    ImageNewsSavedFavoModel::clearModel();
    // The shared model is fetched anew, because the earlier reference was taken before the
    // clearing and the point is to see what the file holds.
    auto& reread = ImageNewsSavedFavoModel::sharedModel();
    ASSERT_EQ(reread.savedNews().size(), 1u);
    EXPECT_EQ(reread.savedNews()[0]->title, "图集i01");
    EXPECT_TRUE(reread.isSavedNews("i01", "u2"));
}

TEST_F(GalleryTest, the_gallery_shows_its_picture_with_the_three_bars) {
    auto gallery = openTenPictures();
    ASSERT_TRUE(gallery);
    gallery->gotoImageByIndex(2, false);
    // The snapshot compares pixels, so it must wait until the picture at index 2 itself is there;
    // the move alone does not promise that.
    waitForCurrentPicture(*gallery);
    const auto result = render::snapshotScreen("image_news_gallery", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
}  // namespace imagenews_test
