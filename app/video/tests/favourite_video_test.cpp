/*
 * Checks the saved list of favourite videos, held by one shared model and kept in a file. Adding,
 * looking up and deleting go by item and user together. Clearing the shared model and asking for
 * it again stands for a restart of the app, so what comes back must have been read from the file.
 * The destructor clears the model, so no test inherits a list.
 */
#include <gtest/gtest.h>

#include "app/video/VideoNewsSavedFavoModel.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

class FavouriteVideoTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members go, so the model is dropped while the
    // temporary root still exists.
    ~FavouriteVideoTest() override { VideoNewsSavedFavoModel::clearModel(); }

    static std::shared_ptr<VideoNews> video(std::optional<std::string> id, std::string user) {
        auto news = VideoNews::create();
        news->newsId = std::move(id);
        news->userID = std::move(user);
        news->title = "标题";
        news->VedioDetailImage = "http://img.test/d.jpg";
        return news;
    }
    static bool fileExists() {
        return fnd::FileManager::defaultManager().fileExistsAtPath(VideoNewsSavedFavoModel::sharedModel()->pathToSave());
    }

    fnd::testing::TempAppRoot root;
};

}  // namespace

TEST_F(FavouriteVideoTest, FavouritesAreKeptPerUserNewestFirstAcrossReloads) {
    auto model = VideoNewsSavedFavoModel::sharedModel();
    EXPECT_EQ(model->pathToSave(), fnd::documentsDirectory() + "/SaveFavoVideoNewsModelFile");
    // An item without an id is ignored: nothing is listed and no file is written.
    model->addNews(video(std::nullopt, "u1"));
    EXPECT_TRUE(model->savedNews().empty());
    EXPECT_FALSE(fileExists());

    model->addNews(video("v1", "u1"));
    model->addNews(video("v2", "u1"));
    model->addNews(video("v1", "u2"));
    EXPECT_TRUE(model->isSavedNews("v2", "u1"));
    EXPECT_FALSE(model->isSavedNews("v2", "u2"));

    VideoNewsSavedFavoModel::clearModel();
    auto reloaded = VideoNewsSavedFavoModel::sharedModel();
    // The old model is still held here, so a new one cannot have the same address.
    EXPECT_NE(reloaded, model);
    ASSERT_EQ(reloaded->savedNews().size(), 3u);
    // The order is v1 of u2, v2 of u1, v1 of u1.
    EXPECT_EQ(reloaded->savedNews()[0]->userID, "u2");
    EXPECT_EQ(reloaded->savedNews()[1]->newsId, "v2");
    EXPECT_EQ(reloaded->savedNews()[1]->title, "标题");
    EXPECT_EQ(reloaded->savedNews()[1]->VedioDetailImage, "http://img.test/d.jpg");

    reloaded->deleteNews("v1", "u1");
    EXPECT_FALSE(reloaded->isSavedNews("v1", "u1"));
    EXPECT_TRUE(reloaded->isSavedNews("v1", "u2"));
    VideoNewsSavedFavoModel::clearModel();
    EXPECT_EQ(VideoNewsSavedFavoModel::sharedModel()->savedNews().size(), 2u);
}

TEST_F(FavouriteVideoTest, TheSameItemAddedTwiceIsListedTwiceAndADamagedFileStartsEmpty) {
    auto model = VideoNewsSavedFavoModel::sharedModel();
    model->addNews(video("v1", "u1"));
    model->addNews(video("v1", "u1"));
    EXPECT_EQ(model->savedNews().size(), 2u);
    model->deleteNews("v1", "u1");
    // Deleting takes away one of two equal entries, not both.
    EXPECT_EQ(model->savedNews().size(), 1u);

    // Overwrites the saved list with bytes that cannot be read as one.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("garbage"), model->pathToSave(), fnd::Atomically::Yes));
    VideoNewsSavedFavoModel::clearModel();
    EXPECT_TRUE(VideoNewsSavedFavoModel::sharedModel()->savedNews().empty());
}
