// The news queries of the application database: news items, lists, pages,
// channels, subjects, favourites, read marks, adverts and the clearing
// rules. Part of DataBase (DataBase.h); every value is bound.

#include <sqlite3.h>

#include "app/news/Advertising.h"
#include "app/news/Channel.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/storage/DataBase.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/sql/ImageBlob.h"
#include "app/storage/sql/SqlStatement.h"
#include "app/storage/sql/Stamps.h"

using storage_internal::nowSeconds;
using storage_internal::imageOfBlob;
using storage_internal::nowStamp;
using storage_internal::pngOf;
using storage_internal::SqlStatement;
using storage_internal::stampOf;

namespace {

// Both insert forms list the same 23 columns in the same order, so saveNewsLocked binds either
// with one set of numbers; a column added to one must be added to the other. OR REPLACE removes
// the old row first, so a column not listed here, such as Deleted, goes back to its default.
constexpr const char* kInsertNewsReplace =
    "INSERT OR REPLACE INTO News (NewsID, ChannelID, Title, Subhead, Summary, Author, Source, Address, Date, "
    "UpdatedDate, LinkUrl, Content, BigImage, ListImage, ContentImage, CommentCount, NewsIndex, FavoriteTime, "
    "SubjectID, VideoIphoneURL,UserID, CreateTime, Link)  VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?,?)";
constexpr const char* kInsertNewsIgnore =
    "INSERT OR IGNORE INTO News (NewsID, ChannelID, Title, Subhead, Summary, Author, Source, Address, Date, "
    "UpdatedDate, LinkUrl, Content, BigImage, ListImage, ContentImage, CommentCount, NewsIndex, FavoriteTime, "
    "SubjectID, VideoIphoneURL,UserID, CreateTime, Link)  VALUES(?,?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?,?)";
// For both look-ups saveNewsListLocked asks only whether a row comes back; the selected columns
// are not read.
constexpr const char* kLookupChannelForm =
    "SELECT UpdatedDate, FavoriteTime, Content, ContentImage, Link FROM News WHERE NewsID = ? ";
constexpr const char* kLookupSubjectForm =
    "SELECT UpdatedDate, FavoriteTime, Content, ContentImage FROM News WHERE NewsID = ? ";
// newsRows reads by column number, so the three list queries must keep one order: NewsID is 0,
// FavoriteTime 13, the image ids 15 to 17 and Link 22. Rows marked Deleted stay in the table but
// out of this list.
constexpr const char* kNewsByChannel =
    "SELECT NewsID, Title, Subhead, Summary, Author, Source, Address, Date, UpdatedDate, LinkUrl, Content, "
    "CommentCount, NewsIndex, FavoriteTime, ChannelID, BigImage, ListImage, ContentImage, SubjectID, "
    "VideoIphoneURL,UserID, CreateTime,Link FROM News WHERE ChannelID = ? AND Deleted = 0 ORDER BY NewsIndex";
// Ends at CreateTime, column 21, without Link, which is why newsListBySubjectID passes withLink as
// false.
constexpr const char* kNewsBySubject =
    "SELECT NewsID, Title, Subhead, Summary, Author, Source, Address, Date, UpdatedDate, LinkUrl, Content, "
    "CommentCount, NewsIndex, FavoriteTime, ChannelID, BigImage, ListImage, ContentImage, SubjectID, "
    "VideoIphoneURL,UserID, CreateTime FROM News WHERE SubjectID = ? AND Deleted = 0 ORDER BY NewsIndex";
// Deleted is not tested here, so a favourite whose channel has gone is still listed until it is
// removed from the favourites.
constexpr const char* kFavouriteNews =
    "SELECT NewsID, Title, Subhead, Summary, Author, Source, Address, Date, UpdatedDate, LinkUrl, Content, "
    "CommentCount, NewsIndex, FavoriteTime, ChannelID, BigImage, ListImage, ContentImage, SubjectID, "
    "VideoIphoneURL,UserID, CreateTime,Link FROM News WHERE FavoriteTime > 0 AND UserID = ?  ORDER BY "
    "FavoriteTime DESC";

// Gives the id that a row keeps for a picture; the picture itself lives in the Image table, and
// the readers find it again by this id.
std::optional<std::string> imageIdOf(const std::shared_ptr<ImageShow>& image) {
    if (!image) return std::nullopt;
    return image->imageId;
}

}  // namespace

// ---- news items ----

bool DataBase::saveNews(News& news, Replace replace) {
    return inTransaction([&] { return saveNewsLocked(news, replace); });
}

// Stores one item with its pictures, inside a transaction opened by the caller. It alters the
// item: updatedDate becomes the present second, whatever it held before, and deleteOutDateNews
// counts the item's age from that value.
bool DataBase::saveNewsLocked(News& news, Replace replace) {
    news.updatedDate = std::to_string(nowSeconds());
    // The loop walks pointers to the three members, so no shared_ptr is copied, and an absent
    // picture is passed over. Any picture that fails to store stops the item before its row is
    // written.
    for (const auto* image : {&news.bigImage_Image, &news.image_Image, &news.contentImage_Image}) {
        if (*image && !saveImageLocked(**image)) return false;
    }
    SqlStatement insert(*statements_, database_, replace == Replace::Yes ? kInsertNewsReplace : kInsertNewsIgnore);
    insert.bindText(1, news.newsId);
    insert.bindText(2, news.channelId);
    insert.bindText(3, news.title);
    insert.bindText(4, news.subhead);
    insert.bindText(5, news.summary);
    insert.bindText(6, news.author);
    insert.bindText(7, news.source);
    insert.bindText(8, news.address);
    insert.bindText(9, news.date);
    insert.bindText(10, news.updatedDate);
    insert.bindText(11, news.linkUrl);
    insert.bindText(12, news.content);
    insert.bindText(13, imageIdOf(news.bigImage_Image));
    insert.bindText(14, imageIdOf(news.image_Image));
    insert.bindText(15, imageIdOf(news.contentImage_Image));
    insert.bindInt(16, news.commentCount);
    insert.bindInt(17, news.index);
    insert.bindInt(18, news.favoriteDate);
    insert.bindText(19, news.subjectId);
    insert.bindText(20, news.videoIphoneURL);
    insert.bindText(21, news.userID);
    insert.bindText(22, nowStamp());
    insert.bindText(23, news.link);
    return insert.run();
}

// Adds the items not stored yet and leaves the others as they are, so a fresh list does not
// overwrite a stored favourite time, read mark or content. The caller holds mutex_.
// addNewsToFavorite and addNewsToRead call this from within a transaction of their own, so
// inTransaction has to cope with nesting.
bool DataBase::saveNewsListLocked(const std::vector<std::shared_ptr<News>>& list, ListForm form) {
    // Syncing to disk is relaxed for the batch and restored below on success and failure alike.
    // The returns inside the lambda leave only the lambda; a return from the method between the
    // two calls would skip the restoring.
    synchronousOff();
    const bool saved = inTransaction([&] {
        SqlStatement lookup(*statements_, database_, form == ListForm::Channel ? kLookupChannelForm : kLookupSubjectForm);
        for (const auto& news : list) {
            if (!news) continue;
            lookup.bindText(1, news->newsId);
            // A failed look-up counts as a missing row: the item is written.
            const bool stored = lookup.step();
            // Reset before the next turn, because SQLite refuses new bindings on a statement that
            // has been stepped and not reset.
            lookup.reset();
            // The look-up sees rows written earlier in this transaction, so of two items with the
            // same id the first is stored and the second skipped. One failure ends the whole list.
            if (!stored && !saveNewsLocked(*news, Replace::Yes)) return false;
        }
        return true;
    });
    synchronousFull();
    return saved;
}

bool DataBase::saveNewsList(const std::vector<std::shared_ptr<base::Object>>& list, std::string_view) {
    std::vector<std::shared_ptr<News>> items;
    items.reserve(list.size());
    for (const auto& element : list) {
        // A channel's list may mix in other objects; the cast keeps the News and leaves out the
        // rest, null pointers included.
        if (auto news = std::dynamic_pointer_cast<News>(element)) items.push_back(std::move(news));
    }
    std::lock_guard lock(mutex_);
    return saveNewsListLocked(items, ListForm::Channel);
}

bool DataBase::saveNewsList(const std::vector<std::shared_ptr<News>>& list, std::string_view) {
    std::lock_guard lock(mutex_);
    return saveNewsListLocked(list, ListForm::Channel);
}

// Shared reader of the three list queries. The sql must have one placeholder, filled with key, and
// the column order of kNewsByChannel. The caller holds mutex_ for the whole read, including the
// picture look-ups made for each row.
std::vector<std::shared_ptr<News>> DataBase::newsRows(std::string_view sql, std::string_view key, bool withLink) {
    std::vector<std::shared_ptr<News>> list;
    SqlStatement select(*statements_, database_, sql);
    select.bindText(1, key);
    // A column without an id and an id without an Image row both give null, so an item is still
    // listed after its pictures have been cleared away.
    auto imageAt = [&](int column) -> std::shared_ptr<ImageShow> {
        auto id = select.text(column);
        return id ? imageByID(*id) : nullptr;
    };
    while (select.step()) {
        auto news = News::create();
        news->newsId = select.text(0);
        news->title = select.text(1);
        news->subhead = select.text(2);
        news->summary = select.text(3);
        news->author = select.text(4);
        news->source = select.text(5);
        news->address = select.text(6);
        news->date = select.text(7);
        news->updatedDate = select.text(8);
        news->linkUrl = select.text(9);
        news->content = select.text(10);
        news->commentCount = select.integer(11);
        news->index = select.integer(12);
        news->favoriteDate = select.integer(13);
        news->channelId = select.text(14);
        news->bigImage_Image = imageAt(15);
        news->image_Image = imageAt(16);
        news->contentImage_Image = imageAt(17);
        news->subjectId = select.text(18);
        news->videoIphoneURL = select.text(19);
        news->userID = select.text(20);
        if (withLink) news->link = select.text(22);
        list.push_back(std::move(news));
    }
    return list;
}

std::vector<std::shared_ptr<News>> DataBase::newsListByID(std::string_view channelId) {
    std::lock_guard lock(mutex_);
    return newsRows(kNewsByChannel, channelId, true);
}

// Changes an existing row and adds none for an item not stored yet. The row and its content
// picture are written in one transaction, and an item without such a picture is done after the
// row.
bool DataBase::updateNewsContentToDB(const News& news) {
    return inTransaction([&] {
        SqlStatement update(*statements_, database_,
                            "UPDATE News SET Content = ?, ContentImage = ?, CommentCount = ?, CreateTime = ? "
                            "WHERE NewsID = ? ");
        update.bindText(1, news.content);
        update.bindText(2, imageIdOf(news.contentImage_Image));
        update.bindInt(3, news.commentCount);
        update.bindText(4, nowStamp());
        update.bindText(5, news.newsId);
        if (!update.run()) return false;
        return !news.contentImage_Image || updateImageLocked(*news.contentImage_Image);
    });
}

// Puts an item back in its list at a new place: Deleted returns to 0 together with the index. The
// UpdatedDate condition limits this to a row that still carries the same date as the item handed
// in; otherwise no row changes, which SQL does not treat as an error.
bool DataBase::updateNewsIndexToDB(const News& news) {
    std::lock_guard lock(mutex_);
    SqlStatement update(*statements_, database_, "UPDATE News SET Deleted = 0, NewsIndex = ? WHERE NewsID = ? AND UpdatedDate = ?  ");
    update.bindInt(1, news.index);
    update.bindText(2, news.newsId);
    update.bindText(3, news.updatedDate);
    return update.run();
}

// ---- rendered pages ----

bool DataBase::saveNewsDetail(const News& news, std::string_view content) {
    // An empty page is refused, so it cannot replace one stored earlier.
    if (content.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_, "INSERT OR REPLACE INTO NewsDetail (NewsID, Content, CreateTime) VALUES(?, ?, ?)");
    insert.bindText(1, news.newsId);
    insert.bindText(2, content);
    insert.bindText(3, nowStamp());
    return insert.run();
}

std::optional<std::string> DataBase::newsDetailByNewsID(const News& news) {
    // A missing id can match no row, since in SQL nothing equals NULL; returning early spares the
    // query.
    if (!news.newsId) return std::nullopt;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Content, CreateTime FROM NewsDetail WHERE NewsID = ?");
    select.bindText(1, news.newsId);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

// ---- channels ----

bool DataBase::saveChannelList(const std::vector<std::shared_ptr<Channel>>& channels) {
    std::lock_guard lock(mutex_);
    synchronousOff();
    // The channels are replaced as a whole, emptied and refilled in one transaction, so a failure
    // part way does not cost the former ones. The closing UPDATE marks news of vanished channels
    // instead of deleting them, which lets favourites among them stay. Its inner IS NOT NULL
    // matters: a single NULL in a NOT IN list keeps the test from ever being true, and no row
    // would be marked.
    const bool saved = inTransaction([&] {
        if (!runLocked("DELETE FROM Channel")) return false;
        SqlStatement insert(*statements_, database_,
                            "INSERT OR REPLACE INTO Channel (ChannelID, Title, IconImageData, HeaderImage, "
                            "CreateTime) VALUES(?, ?, ?, ?, ?)");
        for (const auto& channel : channels) {
            if (!channel) continue;
            insert.bindText(1, channel->channelId);
            insert.bindText(2, channel->title);
            insert.bindBlob(3, pngOf(channel->iconImage));
            insert.bindBlob(4, pngOf(channel->headerImage));
            insert.bindText(5, nowStamp());
            if (!insert.run()) return false;
            insert.reset();
        }
        // Rows listed under no channel (a subject's news) are not touched.
        return runLocked(
            "UPDATE News SET Deleted = 1 WHERE ChannelID IS NOT NULL AND ChannelID != '' AND ChannelID NOT IN ( "
            "SELECT ChannelID FROM Channel WHERE ChannelID IS NOT NULL )");
    });
    synchronousFull();
    return saved;
}

std::vector<std::shared_ptr<Channel>> DataBase::channelList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Channel>> list;
    SqlStatement select(*statements_, database_, "SELECT ChannelID, Title, IconImageData, HeaderImage FROM Channel");
    while (select.step()) {
        // Made through create(), so channels read from the database follow changed favourites too.
        // The fields not selected above, such as updatedDate and the news lists, keep their
        // initial values.
        auto channel = Channel::create();
        channel->channelId = select.text(0);
        channel->title = select.text(1);
        channel->iconImage = imageOfBlob(select.blob(2));
        channel->headerImage = imageOfBlob(select.blob(3));
        list.push_back(std::move(channel));
    }
    return list;
}

bool DataBase::deleteChannelList() {
    return runLocked("DELETE FROM Channel");
}

// ---- subjects ----

bool DataBase::saveSubjectsList(const std::vector<std::shared_ptr<Subject>>& subjects) {
    std::lock_guard lock(mutex_);
    synchronousOff();
    // Same steps as saveChannelList, with SubjectID as the key. When stored subjects A and B are
    // replaced by B alone, the items under A get Deleted = 1 and drop out of newsListBySubjectID,
    // while those under B are unchanged.
    const bool saved = inTransaction([&] {
        if (!runLocked("DELETE FROM Subject")) return false;
        SqlStatement insert(*statements_, database_,
                            "INSERT OR REPLACE INTO Subject (SubjectID, Title, ImageImage, CreateTime) "
                            "VALUES(?, ?, ?, ?)");
        for (const auto& subject : subjects) {
            if (!subject) continue;
            insert.bindText(1, subject->subjectId);
            insert.bindText(2, subject->title);
            insert.bindText(3, imageIdOf(subject->image_Image));
            insert.bindText(4, nowStamp());
            if (!insert.run()) return false;
            insert.reset();
            if (subject->image_Image && !saveImageLocked(*subject->image_Image)) return false;
        }
        // Rows that belong to no subject (a channel's news) are not touched.
        return runLocked(
            "UPDATE News SET Deleted = 1 WHERE SubjectID IS NOT NULL AND SubjectID != '' AND SubjectID NOT IN ( "
            "SELECT SubjectID FROM Subject WHERE SubjectID IS NOT NULL )");
    });
    synchronousFull();
    return saved;
}

std::vector<std::shared_ptr<Subject>> DataBase::subjectList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Subject>> list;
    SqlStatement select(*statements_, database_, "SELECT SubjectID, Title, ImageImage FROM Subject");
    while (select.step()) {
        auto subject = Subject::create();
        subject->subjectId = select.text(0);
        subject->title = select.text(1);
        if (auto imageId = select.text(2)) subject->image_Image = imageByID(*imageId);
        list.push_back(std::move(subject));
    }
    return list;
}

bool DataBase::saveNewsListBySubjectID(const std::vector<std::shared_ptr<News>>& list, std::string_view) {
    std::lock_guard lock(mutex_);
    return saveNewsListLocked(list, ListForm::Subject);
}

std::vector<std::shared_ptr<News>> DataBase::newsListBySubjectID(std::string_view subjectId) {
    std::lock_guard lock(mutex_);
    return newsRows(kNewsBySubject, subjectId, false);
}

bool DataBase::deleteSubjectList() {
    return runLocked("DELETE FROM Subject");
}

// ---- favourites and read marks ----

namespace {

// A list of one record the caller owns, for the list save.
std::vector<std::shared_ptr<News>> oneItem(News& news) {
    // The aliasing constructor with an empty owner gives a pointer that is not null yet owns
    // nothing, so destroying the list does not delete the record. The list must not outlive news.
    return {std::shared_ptr<News>(std::shared_ptr<News>(), &news)};
}

}  // namespace

bool DataBase::addNewsToFavorite(News& news) {
    return inTransaction([&] {
        // Makes sure a row exists, since an UPDATE alone changes nothing for an item never stored.
        // A row already there is left untouched by this save, so the two updates below carry the
        // time and user over: a stored time of 0 with a favoriteDate of 1700 ends as 1700.
        if (!saveNewsListLocked(oneItem(news), ListForm::Channel)) return false;
        SqlStatement time(*statements_, database_, "UPDATE News Set FavoriteTime = ? WHERE NewsID = ?");
        time.bindInt(1, news.favoriteDate);
        time.bindText(2, news.newsId);
        if (!time.run()) return false;
        SqlStatement user(*statements_, database_, "UPDATE News Set UserID = ? WHERE NewsID = ?");
        user.bindText(1, news.userID);
        user.bindText(2, news.newsId);
        return user.run();
    });
}

bool DataBase::removeNewsFromFavorite(News& news) {
    news.favoriteDate = 0;
    return inTransaction([&] {
        // The last statement drops the row only if it is already marked Deleted, as happens once
        // its channel or subject has gone. A row still listed merely loses its favourite time and
        // user.
        for (const char* sql : {"UPDATE News Set FavoriteTime = 0 WHERE NewsID = ?",
                                "UPDATE News Set UserID = NULL WHERE NewsID = ?",
                                "DELETE FROM News WHERE Deleted = 1 AND NewsID = ?"}) {
            SqlStatement statement(*statements_, database_, sql);
            statement.bindText(1, news.newsId);
            if (!statement.run()) return false;
        }
        return true;
    });
}

bool DataBase::isFavorite(const News* news, std::string_view userId) {
    if (!news) return false;
    std::lock_guard lock(mutex_);
    // The row must carry this user's id and a time above 0; a failed or empty look-up counts as
    // not a favourite.
    SqlStatement select(*statements_, database_, "SELECT FavoriteTime FROM News WHERE NewsID = ? AND UserID = ?");
    select.bindText(1, news->newsId);
    select.bindText(2, userId);
    return select.step() && select.integer(0) > 0;
}

std::vector<std::shared_ptr<News>> DataBase::favoriteNewsList(std::string_view userId) {
    std::lock_guard lock(mutex_);
    return newsRows(kFavouriteNews, userId, true);
}

bool DataBase::addNewsToRead(News& news) {
    return inTransaction([&] {
        // While stayInGridChannel() is true no row is added, and only an item already stored can
        // take the mark; otherwise a missing row is written first.
        if (!GlobalStatus::stayInGridChannel() && !saveNewsListLocked(oneItem(news), ListForm::Channel)) return false;
        // The Address column carries the read mark: isRead takes the text "1" for read and
        // anything else, a missing row included, for unread. The value comes from news.address, so
        // the caller has to set it beforehand.
        SqlStatement update(*statements_, database_, "UPDATE News Set Address = ? WHERE NewsID = ?");
        update.bindText(1, news.address);
        update.bindText(2, news.newsId);
        return update.run();
    });
}

bool DataBase::isRead(const News* news) {
    if (!news || !news->newsId) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Address FROM News WHERE NewsID = ?");
    select.bindText(1, news->newsId);
    return select.step() && select.text(0) == std::optional<std::string>("1");
}

// ---- adverts ----

bool DataBase::saveAdList(const std::vector<std::shared_ptr<Advertising>>& ads) {
    std::lock_guard lock(mutex_);
    synchronousOff();
    // The adverts held so far go only when the new ones are stored.
    const bool saved = inTransaction([&] {
        // This also deletes the old adverts' pictures, so it must come before the new ones are
        // saved: an image id used by both an old and a new advert would otherwise lose the picture
        // just stored.
        if (!deleteAdLocked()) return false;
        SqlStatement insert(*statements_, database_,
                            "INSERT OR REPLACE INTO Ad (AdID, Caption, LinkUrl, Image, UpdatedDate, Pos, CreateTime) "
                            "VALUES(?, ?, ?, ?, ?, ?, ?)");
        for (const auto& ad : ads) {
            if (!ad) continue;
            insert.bindText(1, ad->adId);
            insert.bindText(2, ad->caption);
            insert.bindText(3, ad->linkUrl);
            insert.bindText(4, imageIdOf(ad->image));
            insert.bindText(5, ad->updatedDate);
            insert.bindInt(6, ad->pos);
            insert.bindText(7, nowStamp());
            if (!insert.run()) return false;
            insert.reset();
            if (ad->image && !saveImageLocked(*ad->image)) return false;
        }
        return true;
    });
    synchronousFull();
    return saved;
}

std::vector<std::shared_ptr<Advertising>> DataBase::adList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Advertising>> list;
    // Ascending Pos suits setupNewsWithAdList, where each insertion shifts the places after it, so
    // Pos ends up as the index in the merged list: adverts X at 1 and Y at 3 among a, b, c give a,
    // X, b, Y, c.
    SqlStatement select(*statements_, database_, "SELECT AdID, Caption, LinkUrl, Image, CreateTime, Pos FROM Ad WHERE Deleted = 0 ORDER BY Pos");
    while (select.step()) {
        auto ad = Advertising::create();
        ad->adId = select.text(0);
        ad->caption = select.text(1);
        ad->linkUrl = select.text(2);
        if (auto imageId = select.text(3)) ad->image = imageByID(*imageId);
        ad->updatedDate = select.text(4);
        ad->pos = select.integer(5);
        list.push_back(std::move(ad));
    }
    return list;
}

bool DataBase::deleteAd() {
    return inTransaction([&] { return deleteAdLocked(); });
}

// Removes the adverts not marked Deleted and the pictures they name. It needs a transaction round
// it, or a failure midway would leave only part of them removed.
bool DataBase::deleteAdLocked() {
    struct Row {
        std::optional<std::string> adId, imageId;
    };
    // The rows are collected first and the query ends with its block, so no read is open on Ad
    // while its rows are being deleted.
    std::vector<Row> rows;
    {
        SqlStatement select(*statements_, database_, "SELECT AdID, Caption, LinkUrl, Image FROM Ad WHERE Deleted = 0");
        while (select.step()) rows.push_back({select.text(0), select.text(3)});
    }
    SqlStatement deleteAd(*statements_, database_, "DELETE FROM Ad WHERE AdID = ?");
    SqlStatement deleteImage(*statements_, database_, "DELETE FROM Image WHERE ImageID = ?");
    for (const auto& row : rows) {
        deleteAd.bindText(1, row.adId);
        if (!deleteAd.run()) return false;
        deleteAd.reset();
        if (row.imageId) {
            deleteImage.bindText(1, row.imageId);
            if (!deleteImage.run()) return false;
            deleteImage.reset();
        }
    }
    return true;
}

// ---- clearing and age ----

bool DataBase::deleteNews() {
    // Clears listed news with a favourite time of 0 or less, along with its list picture and
    // rendered page. Big and content pictures are left for deleteOutDateNews to remove by age, as
    // are rows marked Deleted, which the query passes over.
    std::lock_guard lock(mutex_);
    struct Row {
        std::optional<std::string> newsId, listImage;
    };
    std::vector<Row> rows;
    {
        SqlStatement select(*statements_, database_,
                            "SELECT NewsID, FavoriteTime, ListImage FROM News WHERE Deleted = 0 AND FavoriteTime <= 0");
        while (select.step()) rows.push_back({select.text(0), select.text(2)});
    }
    // One transaction spans the three tables, so an item does not go without its picture and page.
    return inTransaction([&] {
        SqlStatement deleteNews(*statements_, database_, "DELETE FROM News WHERE NewsID = ?");
        SqlStatement deleteImage(*statements_, database_, "DELETE FROM Image WHERE ImageID = ?");
        SqlStatement deletePage(*statements_, database_, "DELETE FROM NewsDetail WHERE NewsID = ?");
        for (const auto& row : rows) {
            deleteNews.bindText(1, row.newsId);
            if (!deleteNews.run()) return false;
            deleteNews.reset();
            if (row.listImage) {
                deleteImage.bindText(1, row.listImage);
                if (!deleteImage.run()) return false;
                deleteImage.reset();
            }
            deletePage.bindText(1, row.newsId);
            if (!deletePage.run()) return false;
            deletePage.reset();
        }
        return true;
    });
}

bool DataBase::deleteOutDateNews() {
    const std::int64_t now = nowSeconds();
    return inTransaction([&] {
        // The age, now minus UpdatedDate, has to exceed the lifetime: with a lifetime of 100 and
        // now at 1000, a date of 899 goes (101) and one of 900 stays (100). A date of 0 or NULL
        // never meets the condition. Deleted is not tested, so marked rows age out here too, while
        // favourites stay however old they are.
        SqlStatement news(*statements_, database_,
                          "DELETE FROM News WHERE UpdatedDate != 0 AND ? - CAST(UpdatedDate AS INTEGER) > ? "
                          "AND (FavoriteTime IS NULL OR FavoriteTime <= 0)");
        news.bindInt(1, now);
        news.bindInt(2, kNewsLifetimeSeconds);
        if (!news.run()) return false;
        // Pictures age by the time they were stored; those of favourites stay.
        SqlStatement images(*statements_, database_,
                            "DELETE FROM Image WHERE CreateTime < ? AND ImageID NOT IN ("
                            " SELECT BigImage FROM News WHERE FavoriteTime > 0 AND BigImage IS NOT NULL"
                            " UNION SELECT ListImage FROM News WHERE FavoriteTime > 0 AND ListImage IS NOT NULL"
                            " UNION SELECT ContentImage FROM News WHERE FavoriteTime > 0 AND ContentImage IS NOT NULL )");
        // The limit is bound as a text stamp, so stampOf and nowStamp must share a format whose
        // text order is time order. The NULL filters in the query are needed, as one NULL among
        // the NOT IN ids would keep every picture.
        images.bindText(1, stampOf(now - kNewsLifetimeSeconds));
        return images.run();
    });
}
