/*
 * Exercises the news side of the local database by saving records through one DataBase object and
 * reading them back through its own queries. The builders derive picture ids from the owner's id,
 * so a test can still look up a picture by id after its owner was replaced or pruned. Rows can be
 * visible, hidden or deleted; hidden rows drop out of the channel and subject lists but can still
 * be listed as favourites, and several tests tell hidden from deleted by what a later update or
 * save does. Dates come from the fixture's clock, which the tests move with loop.advance. The last
 * part runs the saves while a fault keeps them from reaching the file, then checks that the old
 * state survived whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "app/news/Advertising.h"
#include "app/news/Channel.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/storage/tests/OtherConnection.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/ui/image/Image.h"

namespace {

// Sets just an id and a 2×2 picture; the text fields and sizes stay at their defaults. Use
// imageRecord where those must be checked on the way back.
std::shared_ptr<ImageShow> picture(std::string id) {
    auto image = ImageShow::create();
    image->imageId = std::move(id);
    image->setImage(ui::Image::filled(2, 2, ui::Color{0, 0, 1, 1}));
    return image;
}

// Fills each field that the round-trip test compares. The fractional width, 120.5, would show up a
// column that stores whole numbers. Without a picture the record still has its metadata, which is
// how a row with a null blob is made.
std::shared_ptr<ImageShow> imageRecord(std::string id, bool withPicture) {
    auto image = ImageShow::create();
    image->imageId = std::move(id);
    image->src = "http://img.test/a.png";
    image->caption = "caption";
    image->modifiedDate = "2024-01-01 10:00:00";
    image->width = 120.5;
    image->height = 80;
    image->type = 1;
    if (withPicture) image->setImage(ui::Image::filled(4, 3, ui::Color{1, 0, 0, 1}));
    return image;
}

// Builds a news record that has not been stored. Its updatedDate, favoriteDate and userID are left
// alone, so a test that needs them sets them itself.
std::shared_ptr<News> item(std::string id, std::string channel, std::int64_t index = 0) {
    auto news = News::create();
    news->newsId = std::move(id);
    news->channelId = std::move(channel);
    // The id is read back from the record because the parameter was moved from above and its
    // content can no longer be relied on.
    news->title = "标题 " + *news->newsId;
    news->index = index;
    news->commentCount = 3;
    news->image_Image = picture("list-" + *news->newsId);
    news->link = "http://m.test/" + *news->newsId;
    return news;
}

// Numbers the ids from `first` but restarts the index at 0 for each call: page("c1", 1, 10) gives
// one item, c1-10, with index 0. It therefore sorts ahead of an earlier page's c1-2, whose index
// is 2. The channel name is also the id prefix, so pages of different channels do not collide.
std::vector<std::shared_ptr<News>> page(std::string channel, int count, int first = 0) {
    std::vector<std::shared_ptr<News>> list;
    for (int i = 0; i < count; ++i) list.push_back(item(channel + "-" + std::to_string(first + i), channel, i));
    return list;
}

// The icon is 3 pixels wide, a width the tests look for after reading back. No header picture is
// set, so that field must come back empty.
std::shared_ptr<Channel> channel(std::string id) {
    auto c = Channel::create();
    c->channelId = std::move(id);
    c->title = "频道";
    c->iconImage = ui::Image::filled(3, 3, ui::Color{0, 1, 0, 1});
    return c;
}

// The picture id is built from the stored subjectId, since the parameter has been moved from by
// then.
std::shared_ptr<Subject> subject(std::string id) {
    auto s = Subject::create();
    s->subjectId = std::move(id);
    s->title = "专题";
    s->image_Image = picture("subject-" + *s->subjectId);
    return s;
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership. A
// record without an id shows up as "?" instead of dereferencing an empty optional.
std::vector<std::string> ids(const std::vector<std::shared_ptr<News>>& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n->newsId.value_or("?"));
    return out;
}

// Holds the database object the tests write through. As a member of the derived class it is
// constructed after StorageFixture's constructor has run and destroyed before that base, so it
// stays within the lifetime of what the base constructor sets up.
class NewsStorageTest : public StorageFixture {
protected:
    DataBase db;
};

}  // namespace

TEST_F(NewsStorageTest, AListIsStoredOnceAndReadBackInIndexOrderWithItsPictures) {
    auto first = page("c1", 3);
    // Widened to base objects because a served list can mix news with adverts; the advert added
    // below must neither be stored nor stop the three news items from being saved.
    std::vector<std::shared_ptr<base::Object>> mixed(first.begin(), first.end());
    mixed.push_back(Advertising::create());  // adverts in a list are skipped
    db.saveNewsList(mixed, "c1");
    // Saving also stamps the caller's record, not just the row. That stamp is used further down as
    // the expected stored date.
    EXPECT_EQ(first[0]->updatedDate, std::to_string(nowSeconds()));

    // Same ids, but c1-0 now has index 9 and another title. If the second save replaced rows, c1-0
    // would sort last; after the 60 second advance its date would differ as well.
    auto again = page("c1", 3);
    again[0]->index = 9;
    again[0]->title = "changed";
    loop.advance(60);
    db.saveNewsList(again, "c1");  // already stored: nothing changes

    auto stored = db.newsListByID("c1");
    ASSERT_EQ(ids(stored), (std::vector<std::string>{"c1-0", "c1-1", "c1-2"}));
    EXPECT_EQ(stored[0]->title, "标题 c1-0");
    EXPECT_EQ(stored[0]->index, 0);
    EXPECT_EQ(stored[0]->updatedDate, *first[0]->updatedDate);
    EXPECT_EQ(stored[0]->commentCount, 3);
    EXPECT_EQ(stored[0]->link, "http://m.test/c1-0");
    // A field that was not set comes back as no value, not as an empty string.
    EXPECT_EQ(stored[0]->subhead, std::nullopt);
    ASSERT_TRUE(stored[0]->image_Image);
    EXPECT_TRUE(stored[0]->image_Image->image());
    EXPECT_FALSE(stored[0]->bigImage_Image);
}

TEST_F(NewsStorageTest, AChannelListSaveHidesTheNewsOfChannelsThatAreGone) {
    db.saveChannelList({channel("c1"), channel("c2")});
    db.saveNewsList(page("c1", 2), "c1");
    db.saveNewsList(page("c2", 2), "c2");
    // Index 0 of c2, so this is c2-0. Taking the stored record keeps its updatedDate, which is
    // reused below.
    auto favourite = db.newsListByID("c2")[0];
    favourite->favoriteDate = nowSeconds();
    favourite->userID = "u1";
    db.addNewsToFavorite(*favourite);

    // Leaving c2 out hides both of its rows. c2-0 still appears among the favourites, so hiding
    // affects the channel list and not the favourite list.
    db.saveChannelList({channel("c1")});
    EXPECT_EQ(db.newsListByID("c1").size(), 2u);
    EXPECT_TRUE(db.newsListByID("c2").empty());
    EXPECT_EQ(ids(db.favoriteNewsList("u1")), (std::vector<std::string>{"c2-0"}));

    auto channels = db.channelList();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->title, "频道");
    ASSERT_TRUE(channels[0]->iconImage);
    EXPECT_EQ(channels[0]->iconImage->pixelWidth(), 3);
    EXPECT_FALSE(channels[0]->headerImage);

    // A hidden row comes back at a new position.
    auto hidden = item("c2-1", "c2", 7);
    // item() leaves updatedDate unset, so the stored one is copied in before the record goes to
    // the update.
    hidden->updatedDate = favourite->updatedDate;
    db.updateNewsIndexToDB(*hidden);
    // The update brings back just the row it names: c2-1 shows with its new index 7, while c2-0
    // stays hidden.
    ASSERT_EQ(ids(db.newsListByID("c2")), (std::vector<std::string>{"c2-1"}));
    EXPECT_EQ(db.newsListByID("c2")[0]->index, 7);

    // The channels come back in the order saved (the user's column order),
    // not in id order.
    db.saveChannelList({channel("c9"), channel("c1"), channel("c5")});
    std::vector<std::string> order;
    for (const auto& c : db.channelList()) order.push_back(c->channelId.value_or("?"));
    EXPECT_EQ(order, (std::vector<std::string>{"c9", "c1", "c5"}));
}

// A channel or subject stored without an id does not keep the news of the
// ones that are gone in sight.
TEST_F(NewsStorageTest, AnEntryWithoutAnIdStillLetsTheNewsOfGoneOnesHide) {
    db.saveNewsList(page("c1", 1), "c1");
    db.saveNewsList(page("c2", 1), "c2");
    // The channel is cleared again, so the subject is the sole thing that can hide this item. It
    // must survive the channel save below and go with the subject save.
    auto subjectNews = item("s2-news", "unused");
    subjectNews->channelId = std::nullopt;
    subjectNews->subjectId = "s2";
    db.saveNewsListBySubjectID({subjectNews}, "s2");

    auto noId = channel("x");
    noId->channelId = std::nullopt;
    // In SQL, NOT IN over a list holding NULL is never true, so a null id handed to such a
    // condition would leave c2's news in sight. The entry without an id must not have that effect.
    db.saveChannelList({noId, channel("c1")});
    EXPECT_EQ(db.newsListByID("c1").size(), 1u);
    EXPECT_TRUE(db.newsListByID("c2").empty());
    ASSERT_EQ(db.newsListBySubjectID("s2").size(), 1u);

    auto noSubjectId = subject("y");
    noSubjectId->subjectId = std::nullopt;
    db.saveSubjectsList({noSubjectId, subject("s1")});
    EXPECT_TRUE(db.newsListBySubjectID("s2").empty());
    // c1's news carries no subject, so neither the missing subject id nor the absent subjects may
    // touch it.
    EXPECT_EQ(db.newsListByID("c1").size(), 1u);
}

// An empty or partial list of subjects hides only news that belongs to a
// subject; news of channels carries no subject and stays.
TEST_F(NewsStorageTest, SavingSubjectsHidesOnlyNewsOfSubjectsThatAreGone) {
    db.saveNewsList(page("c1", 2), "c1");
    // page() fills the channel with its prefix, "s-news"; the subject is added on top. These rows
    // therefore belong to a channel as well as to a subject.
    auto subjectNews = page("s-news", 2);
    for (auto& n : subjectNews) n->subjectId = "s1";
    db.saveNewsListBySubjectID(subjectNews, "s1");
    db.saveSubjectsList({subject("s1")});
    EXPECT_EQ(db.newsListBySubjectID("s1").size(), 2u);
    ASSERT_EQ(db.subjectList().size(), 1u);
    ASSERT_TRUE(db.subjectList()[0]->image_Image);
    EXPECT_TRUE(db.subjectList()[0]->image_Image->image());
    EXPECT_EQ(db.newsListBySubjectID("s1")[0]->link, std::nullopt);  // the subject list reads no link

    // With no subjects left, both rows of s1 go out of sight, while c1's two rows carry no subject
    // and remain.
    db.saveSubjectsList({});
    EXPECT_TRUE(db.newsListBySubjectID("s1").empty());
    EXPECT_EQ(db.newsListByID("c1").size(), 2u);

    // The same rule for channels: an empty list means that any named channel is gone, so c1's news
    // is hidden.
    db.saveChannelList({});
    EXPECT_TRUE(db.newsListByID("c1").empty());
}

// A subject's news that names no channel (no ChannelID, or an empty one)
// stays listed whatever channel list is saved, an empty one included.
TEST_F(NewsStorageTest, AChannelListSaveLeavesNewsThatNamesNoChannel) {
    // Pairs an empty or a one-channel list with a missing or an empty channel id, four
    // combinations in total.
    struct Case {
        std::vector<std::shared_ptr<Channel>> channels;
        std::optional<std::string> channelId;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt}, {{}, std::string()}, {{channel("c1")}, std::nullopt}, {{channel("c1")}, std::string()}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        // A new subject for each round, so a row left by an earlier round cannot satisfy the
        // check. The increment comes after the trace, which therefore shows the index of the case.
        const std::string subjectId = "s" + std::to_string(round++);
        auto news = item(subjectId + "-news", "unused");
        news->channelId = c.channelId;
        news->subjectId = subjectId;
        db.saveNewsListBySubjectID({news}, subjectId);
        db.saveChannelList(c.channels);
        EXPECT_EQ(ids(db.newsListBySubjectID(subjectId)), std::vector<std::string>{subjectId + "-news"});
    }
}

TEST_F(NewsStorageTest, FavouritesBelongToTheirUserAndRemovalDropsHiddenRows) {
    auto visible = item("n1", "c1");
    auto hidden = item("n2", "gone");
    for (auto& n : {visible, hidden}) {
        // The advance at the end of each pass makes the second date one second later. The
        // favourite list runs from newest to oldest, hence n2 before n1 below. Neither item was
        // saved beforehand: adding a favourite stores it.
        n->favoriteDate = nowSeconds();
        n->userID = "u1";
        db.addNewsToFavorite(*n);
        loop.advance(1);
    }
    EXPECT_TRUE(db.isFavorite(*visible, "u1"));
    EXPECT_FALSE(db.isFavorite(*visible, "u2"));
    EXPECT_FALSE(db.isFavorite(nullptr, "u1"));
    EXPECT_EQ(ids(db.favoriteNewsList("u1")), (std::vector<std::string>{"n2", "n1"}));

    db.saveChannelList({channel("c1")});  // n2's channel is gone: hidden
    // Removal treats the two rows differently. The hidden n2 has no other reason to stay and is
    // deleted; the visible n1 keeps its row and loses its favourite date and user.
    db.removeNewsFromFavorite(*hidden);
    db.removeNewsFromFavorite(*visible);
    // The caller's record is cleared too, so it agrees with the row without being read again.
    EXPECT_EQ(visible->favoriteDate, 0);
    EXPECT_TRUE(db.favoriteNewsList("u1").empty());
    auto kept = db.newsListByID("c1");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->favoriteDate, 0);
    EXPECT_EQ(kept[0]->userID, std::nullopt);
    // An index update would bring a hidden row back into its list, as an earlier test shows.
    // Nothing appearing here proves that the row is gone and not merely hidden.
    db.updateNewsIndexToDB(*hidden);
    EXPECT_TRUE(db.newsListByID("gone").empty());  // its row was deleted
}

TEST_F(NewsStorageTest, ReadMarksStoreTheItemUnlessTheGridChannelIsActive) {
    auto seen = item("r1", "c1");
    seen->address = "1";
    db.addNewsToRead(*seen);
    EXPECT_TRUE(db.isRead(*seen));

    // From here on, marking an item that has no row has no effect: r2 is unknown and stays unread.
    // An item already stored can still be marked, as r3 shows.
    GlobalStatus::enterGridChannel();
    auto unseen = item("r2", "c1");
    unseen->address = "1";
    db.addNewsToRead(*unseen);
    EXPECT_FALSE(db.isRead(*unseen));
    db.saveNewsList(std::vector<std::shared_ptr<News>>{item("r3", "c1")}, "c1");
    // A second record with the same id as the saved one; the mark is matched to the row by id, not
    // by object.
    auto stored = item("r3", "c1");
    stored->address = "1";
    db.addNewsToRead(*stored);
    EXPECT_TRUE(db.isRead(*stored));
    EXPECT_FALSE(db.isRead(nullptr));
}

TEST_F(NewsStorageTest, PagesAreStoredOnlyWithText) {
    auto n = item("p1", "c1");
    // Empty text leaves no page behind, so the lookup finds nothing instead of an empty page.
    db.saveNewsDetail(*n, "");
    EXPECT_FALSE(db.newsDetailByNewsID(*n));
    db.saveNewsDetail(*n, "<html>页</html>");
    EXPECT_EQ(db.newsDetailByNewsID(*n), "<html>页</html>");
    // A record without an id matches no page, even though one is stored by now.
    EXPECT_FALSE(db.newsDetailByNewsID(*News::create()));
}

TEST_F(NewsStorageTest, ContentUpdatesReachTheStoredRow) {
    db.saveNewsList(std::vector<std::shared_ptr<News>>{item("u1", "c1")}, "c1");
    // A separate record with the id of the stored row, so the values checked below can only have
    // come through the update.
    auto n = item("u1", "c1");
    n->content = "正文";
    n->commentCount = 12;
    n->contentImage_Image = picture("content-u1");
    // The picture is stored before the row that refers to it is updated, so reading the row back
    // finds the picture record.
    db.saveImage(*n->contentImage_Image);
    db.updateNewsContentToDB(*n);
    auto stored = db.newsListByID("c1")[0];
    EXPECT_EQ(stored->content, "正文");
    EXPECT_EQ(stored->commentCount, 12);
    ASSERT_TRUE(stored->contentImage_Image);
    EXPECT_EQ(stored->contentImage_Image->imageId, "content-u1");
}

TEST_F(NewsStorageTest, AdvertsReplaceTheStoredOnesInPositionOrder) {
    auto ad = [](std::string id, std::int64_t pos) {
        auto a = Advertising::create();
        a->adId = std::move(id);
        a->caption = "广告";
        a->pos = pos;
        a->image = picture("ad-img-" + *a->adId);
        return a;
    };
    // Given as positions 5 and 1 and expected back as 1 and 5. The apostrophe in a'1 would end a
    // quoted SQL literal early if the id were pasted into a statement as it is; it has to work
    // both when saving and when deleting the old adverts' pictures.
    db.saveAdList({ad("a2", 5), ad("a'1", 1)});
    auto ads = db.adList();
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]->adId, "a'1");
    EXPECT_EQ(ads[0]->pos, 1);
    ASSERT_TRUE(ads[0]->image);
    EXPECT_TRUE(ads[0]->image->image());
    EXPECT_TRUE(ads[0]->updatedDate);  // the time it was stored

    db.saveAdList({ad("a3", 0)});
    ASSERT_EQ(db.adList().size(), 1u);
    EXPECT_FALSE(db.UIImageByID("ad-img-a'1"));  // the old adverts' pictures go too
    db.deleteAd();
    EXPECT_TRUE(db.adList().empty());
    EXPECT_FALSE(db.UIImageByID("ad-img-a3"));
}

// Sets up one row of each kind: c1-0 is plain, c1-1 a favourite and c2-0 hidden. Clearing must
// remove the first with its page and list picture and keep the other two.
TEST_F(NewsStorageTest, ClearingKeepsFavouritesAndHiddenRowsAndRemovesPagesAndListPictures) {
    db.saveChannelList({channel("c1"), channel("c2")});
    db.saveNewsList(page("c1", 2), "c1");
    db.saveNewsList(page("c2", 1), "c2");
    // Built afresh with the id of a stored row; adding it marks that row instead of creating a
    // second one, as the single c1-1 below shows.
    auto favourite = item("c1-1", "c1");
    favourite->favoriteDate = nowSeconds();
    favourite->userID = "0000";
    db.addNewsToFavorite(*favourite);
    db.saveNewsDetail(*item("c1-0", "c1"), "page");
    db.saveChannelList({channel("c1")});  // c2-0 hidden

    db.deleteChannelList();
    db.deleteSubjectList();
    db.deleteNews();
    EXPECT_EQ(ids(db.newsListByID("c1")), (std::vector<std::string>{"c1-1"}));
    EXPECT_FALSE(db.newsDetailByNewsID(*item("c1-0", "c1")));
    EXPECT_FALSE(db.UIImageByID("list-c1-0"));
    EXPECT_TRUE(db.UIImageByID("list-c1-1"));
    db.updateNewsIndexToDB(*db.favoriteNewsList("0000")[0]);
    auto hidden = item("c2-0", "c2");
    db.saveNewsList(std::vector<std::shared_ptr<News>>{hidden}, "c2");  // still stored: not rewritten
    // Had clearing deleted c2-0, the save just above would have inserted it anew and it would be
    // listed. The empty list shows that the hidden row is still there and still hidden.
    EXPECT_TRUE(db.newsListByID("c2").empty());
    EXPECT_TRUE(db.channelList().empty());
}

// Outdated news goes after seven days, but a favourite and its pictures are
// the user's own and stay; pictures age by the time they were stored.
TEST_F(NewsStorageTest, OutdatedNewsIsPrunedButFavouritesAndTheirPicturesStay) {
    db.saveNewsList(page("c1", 3), "c1");
    auto favourite = item("c1-2", "c1");
    favourite->favoriteDate = nowSeconds();
    favourite->userID = "u1";
    db.addNewsToFavorite(*favourite);
    auto serverDated = picture("server-dated");
    serverDated->modifiedDate = "2001-01-01 00:00:00";  // the server's text plays no part
    db.saveImage(*serverDated);

    // Ten seconds short of the lifetime. The old page holds three rows and c1-10 is added now,
    // which gives the four expected after the first pruning.
    loop.advance(DataBase::kNewsLifetimeSeconds - 10);
    db.saveNewsList(page("c1", 1, 10), "c1");
    db.deleteOutDateNews();
    EXPECT_EQ(db.newsListByID("c1").size(), 4u);  // nothing is old enough yet
    EXPECT_TRUE(db.UIImageByID("server-dated"));

    // Now the first page is ten seconds past the lifetime and c1-10 is twenty seconds old. c1-0
    // and c1-1 go, c1-2 stays as a favourite, and c1-10 with index 0 is listed before c1-2 with
    // index 2.
    loop.advance(20);
    db.deleteOutDateNews();
    EXPECT_EQ(ids(db.newsListByID("c1")), (std::vector<std::string>{"c1-10", "c1-2"}));
    EXPECT_EQ(db.favoriteNewsList("u1").size(), 1u);
    EXPECT_TRUE(db.UIImageByID("list-c1-2"));
    EXPECT_TRUE(db.UIImageByID("list-c1-10"));
    EXPECT_FALSE(db.UIImageByID("list-c1-0"));
    // Stored at the start, so it goes in this pass. Its 2001 date would already have removed it in
    // the earlier one if that text counted.
    EXPECT_FALSE(db.UIImageByID("server-dated"));
}

// Goes through the record's own methods and not the fixture's `db`, so it covers the path the
// screens use.
TEST_F(NewsStorageTest, TheNewsRecordMarksItselfThroughTheSharedDatabase) {
    auto n = item("rec-1", "c1");
    EXPECT_FALSE(n->isRead());
    n->addToRead();
    EXPECT_TRUE(n->isRead());
    EXPECT_FALSE(n->isFavorite());
    n->addToFavorite();
    EXPECT_EQ(n->userID, "0000");  // nobody is signed in
    EXPECT_TRUE(n->isFavorite());
    n->removeFromFavorite();
    EXPECT_FALSE(n->isFavorite());
}

// The main thread and workers share the one connection; each method and
// each whole transaction holds the store's lock, so concurrent list saves
// neither nest transactions nor lose rows.
TEST_F(NewsStorageTest, ListSavesFromSeveralThreadsKeepEveryItem) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([this, t] {
            // Round r starts at r × 5, so a thread writes ids 0 to 49 without overlap, and the
            // channel prefix keeps the threads apart. Each of the four lists must end with 10 × 5
            // = 50 rows.
            for (int round = 0; round < 10; ++round) db.saveNewsList(page("t" + std::to_string(t), 5, round * 5), "");
        });
    }
    // Runs on the main thread while the workers save. The list names the four channels being
    // filled, so its hiding step must not take a single row out of sight.
    for (int round = 0; round < 10; ++round) db.saveChannelList({channel("t0"), channel("t1"), channel("t2"), channel("t3")});
    // The workers use `db` and `this`, so they must finish before the counts are read and before
    // the fixture goes away.
    for (auto& worker : workers) worker.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(db.newsListByID("t" + std::to_string(t)).size(), 50u) << t;
}

TEST_F(NewsStorageTest, ImagesRoundTripAsPngBlobsAndWithoutPictureAsNull) {
    db.saveImage(*imageRecord("img-1", true));
    db.saveImage(*imageRecord("img-2", false));
    db.saveImage(*imageRecord("", true));  // no id: nothing stored

    auto picture = db.UIImageByID("img-1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 4);
    auto record = db.imageByID("img-1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->imageId, "img-1");
    EXPECT_EQ(record->src, "http://img.test/a.png");
    EXPECT_EQ(record->caption, "caption");
    EXPECT_EQ(record->modifiedDate, "2024-01-01 10:00:00");
    EXPECT_DOUBLE_EQ(record->width, 120.5);
    EXPECT_DOUBLE_EQ(record->height, 80);
    EXPECT_EQ(record->type, 1);
    EXPECT_TRUE(record->image());

    // UIImageByID gives nothing both for a row without a picture and for an unknown id. imageByID
    // tells them apart: a record without a picture for img-2, no record for "missing".
    EXPECT_FALSE(db.UIImageByID("img-2"));
    auto bare = db.imageByID("img-2");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->image());
    EXPECT_FALSE(db.imageByID("missing"));

    // The row exists without a picture, so this checks that an update fills in the blob.
    auto update = imageRecord("img-2", true);
    db.updateImage(*update);
    EXPECT_TRUE(db.UIImageByID("img-2"));
}

// ---- faults: another connection holding the file, a full disk ----

namespace {

using storage_test::OtherConnection;

// A named way to make saves fail. The holder is an untyped shared pointer so that kinds of fault
// with unrelated types fit one table; releasing it runs the destructor of the real object.
struct Fault {
    const char* name;
    // Starts the fault; it lasts while the holder lives.
    std::function<std::shared_ptr<void>()> start;
};

const Fault kFaults[] = {
    {"another connection in the middle of a read",
     [] {
         auto other = std::make_shared<OtherConnection>(fnd::cachesDirectory() + "/db.sqlite");
         // BEGIN alone takes no lock in SQLite; the SELECT takes a shared one, and the open
         // transaction keeps it, which stops another connection from committing in
         // rollback-journal mode. EXPECT is used because gtest's ASSERT macros return without a
         // value and cannot stand in a lambda that returns one.
         EXPECT_TRUE(other->run("BEGIN; SELECT COUNT(*) FROM News"));
         return std::shared_ptr<void>(other);
     }},
    {"a full disk", [] { return std::shared_ptr<void>(std::make_shared<fnd::testing::FullDisk>()); }},
};

// Construction order matters: the inherited `db` is made first, then `shortTimeout`, and the
// constructor's body runs last. The reopening there thus happens with the short timeout in force,
// and a blocked save gives up soon.
class NewsStorageFaultsTest : public NewsStorageTest {
protected:
    // The database of the fixture opens again to take the short timeout.
    NewsStorageFaultsTest() { db.reopenDB(); }

    storage_test::ShortBusyTimeout shortTimeout;
};

}  // namespace

TEST_F(NewsStorageFaultsTest, SavesThatCannotReachTheFileReportFailureAndKeepWhatWasStored) {
    for (const auto& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        ASSERT_TRUE(db.saveNewsList(page("kept", 2), "kept"));
        ASSERT_TRUE(db.saveChannelList({channel("kept")}));
        auto favourite = item("fav", "kept");
        favourite->favoriteDate = 5;
        favourite->userID = "u1";
        std::vector<bool> saved;
        {
            // The inner scope ends the fault before the checks, so the reads and later saves below
            // run against a usable file.
            auto holder = fault.start();
            // A braced list is evaluated from left to right, so the four saves run in the order
            // written, each during the fault.
            saved = {db.saveNewsList(page("new", 3), "new"), db.saveNews(*item("one", "new"), DataBase::Replace::Yes),
                     db.saveChannelList({channel("new")}), db.addNewsToFavorite(*favourite)};
        }
        EXPECT_EQ(saved, (std::vector<bool>{false, false, false, false}));
        // Nothing of the failed saves landed, nothing stored before was
        // lost, and no transaction was left open to block the next save.
        EXPECT_EQ(ids(db.newsListByID("kept")), (std::vector<std::string>{"kept-0", "kept-1"}));
        EXPECT_TRUE(db.newsListByID("new").empty());
        // A channel save replaces the list and hides news of absent channels. One remaining "kept"
        // channel, along with the kept rows still listed above, shows that neither half took
        // effect.
        ASSERT_EQ(db.channelList().size(), 1u);
        EXPECT_EQ(db.channelList()[0]->channelId, "kept");
        EXPECT_FALSE(db.isFavorite(*favourite, "u1"));
        OtherConnection after(fnd::cachesDirectory() + "/db.sqlite");
        // Writing from a second connection would fail if `db` still held a transaction open from a
        // failed save.
        EXPECT_TRUE(after.run("INSERT OR REPLACE INTO Actions (Type, ItemID) VALUES (9, 'after')"));
        // The same save succeeds once the fault is over, so the failure left no lasting mark on
        // the connection.
        EXPECT_TRUE(db.saveNewsList(page("new", 3), "new"));
        EXPECT_EQ(db.newsListByID("new").size(), 3u);
        EXPECT_TRUE(db.deleteNews());
        // deleteNews spares favourites and hidden rows, so plain SQL empties the tables for the
        // next fault, whose check that "new" is empty would trip over leftovers.
        db.executeSql("DELETE FROM News; DELETE FROM Channel");
        EXPECT_TRUE(db.channelList().empty());
    }
}
