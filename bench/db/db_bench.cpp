// Saves a 20-item news page and reads the channel's list back, through
// DataBase and through the same statements prepared once on the bare SQLite
// API, each on its own database file in the same folder with the same
// settings (the default rollback journal, synchronous OFF while a page is
// saved in one transaction and FULL otherwise). Rounds of 50 pages per side
// interleave, on one core, each timed in processor time; the figure is the
// ratio of the median round times. Then prunes
// 100 000 outdated news rows (printed only). Ends with:
//   bench news_page_db <DataBase median / bare median> 1.3

#include <sqlite3.h>
#include <unistd.h>

#include <ctime>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/storage/DataBase.h"
#include "app/storage/StorageLimits.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "bench/BenchKit.h"

namespace {

constexpr int kRounds = 21;
constexpr int kPagesPerRound = 50;
// 21 rounds of 50 pages make 1050 pages per side. A side uses each page once, so a round must not
// run more than kRounds times per side, or next_ would go past the last page.
constexpr int kPages = kRounds * kPagesPerRound;
constexpr int kPageSize = 20;
constexpr int kPruneRows = 100000;

using benchkit::Clock;
using benchkit::millisecondsSince;
using Pages = std::vector<std::vector<std::shared_ptr<News>>>;

// The page number is part of the id: item 7 of page 3 is "n3-7". No two pages share a news id, so
// no page finds its items already stored by another.
std::string newsId(int round, int i) { return base::format("n%d-%d", round, i); }
std::string channelId(int round) { return base::format("c%d", round); }

// Every call creates new News and ImageShow objects, so the two sides never share one. The text
// fields not set here match the columns that the bare side binds as NULL.
std::vector<std::shared_ptr<News>> makePage(int round) {
    std::vector<std::shared_ptr<News>> page;
    for (int i = 0; i < kPageSize; ++i) {
        auto news = News::create();
        news->newsId = newsId(round, i);
        news->channelId = channelId(round);
        news->title = "标题 " + *news->newsId;
        news->summary = "摘要：一条用于基准测试的新闻。";
        news->date = "1709254800";
        news->link = "http://m.quvimarsk.test/news/" + *news->newsId;
        news->index = i;
        news->commentCount = 3;
        auto image = ImageShow::create();
        image->imageId = "img-" + *news->newsId;
        image->src = "http://img.quvimarsk.test/" + *news->newsId + ".jpg";
        news->image_Image = image;
        page.push_back(std::move(news));
    }
    return page;
}

// One side's pages, saved and read back kPagesPerRound at a time.
template <class Store>
class Side {
public:
    // Keeps references to the store and the pages, and the plain name pointer, so all three must
    // outlive the side.
    Side(Store& store, const Pages& pages, const char* name) : store_(store), pages_(pages), name_(name) {}

    // next_ carries on from round to round: the first round takes pages 0 to 49, the second 50 to
    // 99. Each page is read back right after it is saved, so each list should hold 20 rows and a
    // round 50 * 20 = 1000. The check stands outside the timed part, and a mismatch is printed
    // without stopping the run.
    double round() {
        std::size_t read = 0;
        const double ms = benchkit::cpuMilliseconds([&] {
            for (int i = 0; i < kPagesPerRound; ++i, ++next_) {
                store_.savePage(pages_[static_cast<std::size_t>(next_)], channelId(next_));
                read += store_.readList(channelId(next_));
            }
        });
        if (read != static_cast<std::size_t>(kPagesPerRound * kPageSize)) std::printf("%s read %zu rows!\n", name_, read);
        return ms;
    }

private:
    Store& store_;
    const Pages& pages_;
    const char* name_;
    int next_ = 0;
};

// DataBase as the side's store.
struct Ours {
    DataBase& db;
    void savePage(const std::vector<std::shared_ptr<News>>& page, const std::string& channel) {
        db.saveNewsList(page, channel);
    }
    // Only the size is used, but the call has to produce the whole list, and that work is part of
    // the time measured.
    std::size_t readList(const std::string& channel) { return db.newsListByID(channel).size(); }
};

// The same statements, prepared once, on the bare API.
class Bare {
public:
    // The order matters: the schema must have run before the statements are prepared, because
    // SQLite resolves table and column names while preparing. The schema is read from the main
    // bundle, so main sets the bundle path before it creates this object.
    explicit Bare(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_busy_timeout(db_, StorageLimits::busyTimeoutMilliseconds());
        auto schema = fnd::dataWithContentsOfFile(*fnd::Bundle::mainBundle()->pathForResource("db_struct.sql"));
        sqlite3_exec(db_, base::toString(*schema).c_str(), nullptr, nullptr, nullptr);
        // Preparing happens once here, outside the timed rounds; a round then only binds, steps
        // and resets these five statements.
        prepare(&lookup_, "SELECT UpdatedDate, FavoriteTime, Content, ContentImage, Link FROM News WHERE NewsID = ? ");
        prepare(&image_,
                "INSERT OR REPLACE INTO Image (ImageID, Src, Caption, ModifiedDate, Width, Height, Data, Type, "
                "CreateTime) VALUES(?, ?, ?, ?, ?, ?, ?, ?, datetime('now'))");
        prepare(&insert_,
                "INSERT OR REPLACE INTO News (NewsID, ChannelID, Title, Subhead, Summary, Author, Source, Address, "
                "Date, UpdatedDate, LinkUrl, Content, BigImage, ListImage, ContentImage, CommentCount, NewsIndex, "
                "FavoriteTime, SubjectID, VideoIphoneURL,UserID, CreateTime, Link) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, datetime('now'),?)");
        prepare(&list_,
                "SELECT NewsID, Title, Subhead, Summary, Author, Source, Address, Date, UpdatedDate, LinkUrl, "
                "Content, CommentCount, NewsIndex, FavoriteTime, ChannelID, BigImage, ListImage, ContentImage, "
                "SubjectID, VideoIphoneURL,UserID, CreateTime,Link FROM News WHERE ChannelID = ? AND Deleted = 0 "
                "ORDER BY NewsIndex");
        prepare(&imageById_,
                "SELECT Src, Caption, ModifiedDate, Width, Height, Data, Type FROM Image WHERE ImageID = ?");
    }
    ~Bare() {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // unfinalized ones. Finalizing a null pointer does nothing.
        for (auto* s : {lookup_, image_, insert_, list_, imageById_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    // The channel parameter is unnamed because each news item carries its own channelId; it is
    // there so that Side can call both stores in the same way.
    void savePage(const std::vector<std::shared_ptr<News>>& page, const std::string&) {
        // This comes before BEGIN because SQLite does not let the synchronous setting change
        // inside a transaction. For the same reason the return to FULL waits until after COMMIT.
        sqlite3_exec(db_, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr);
        for (const auto& news : page) {
            // An item whose id already has a row is skipped, and neither its image nor its news
            // row is written again. The reset comes before that test so that the statement is
            // ready for the next bind on both paths; SQLite rejects a bind on a statement that is
            // still being stepped.
            text(lookup_, 1, *news->newsId);
            bool stored = sqlite3_step(lookup_) == SQLITE_ROW;
            sqlite3_reset(lookup_);
            if (stored) continue;
            const auto& image = *news->image_Image;
            // The image gets its own row in Image, keyed by ImageID; the news row below holds only
            // that id, and readList follows it back.
            text(image_, 1, *image.imageId);
            text(image_, 2, *image.src);
            sqlite3_bind_null(image_, 3);
            sqlite3_bind_null(image_, 4);
            sqlite3_bind_double(image_, 5, image.width);
            sqlite3_bind_double(image_, 6, image.height);
            sqlite3_bind_null(image_, 7);
            sqlite3_bind_int64(image_, 8, image.type);
            sqlite3_step(image_);
            sqlite3_reset(image_);
            // The numbers count the question marks, not the columns. They agree up to 21 (UserID);
            // CreateTime, the 22nd column, is filled by datetime('now') and has no parameter, so
            // Link, the 23rd column, is parameter 22.
            text(insert_, 1, *news->newsId);
            text(insert_, 2, *news->channelId);
            text(insert_, 3, *news->title);
            sqlite3_bind_null(insert_, 4);
            text(insert_, 5, *news->summary);
            // Author, Source and Address. The later loops do the same for LinkUrl, Content and
            // BigImage (11 to 13) and for SubjectID, VideoIphoneURL and UserID (19 to 21).
            for (int i = 6; i <= 8; ++i) sqlite3_bind_null(insert_, i);
            text(insert_, 9, *news->date);
            // UpdatedDate is stored as Unix seconds written as text, the same form that prune uses
            // for its old rows.
            text(insert_, 10, std::to_string(std::time(nullptr)));
            for (int i = 11; i <= 13; ++i) sqlite3_bind_null(insert_, i);
            // Parameter 14 is ListImage, the one image column that gets an id here; BigImage and
            // ContentImage stay NULL.
            text(insert_, 14, *image.imageId);
            sqlite3_bind_null(insert_, 15);
            sqlite3_bind_int64(insert_, 16, news->commentCount);
            sqlite3_bind_int64(insert_, 17, news->index);
            sqlite3_bind_int64(insert_, 18, news->favoriteDate);
            for (int i = 19; i <= 21; ++i) sqlite3_bind_null(insert_, i);
            text(insert_, 22, *news->link);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }

    // Copies the text of every row into strings, as a caller that keeps the list would have to,
    // and looks up the images the row refers to. Returns the number of rows, which is 0 for an
    // unknown channel.
    std::size_t readList(const std::string& channel) {
        std::size_t rows = 0;
        text(list_, 1, channel);
        while (sqlite3_step(list_) == SQLITE_ROW) {
            std::vector<std::string> texts;
            // The text columns by their place in the SELECT, counted from 0. Left out are the
            // three numbers (11 to 13), the image ids (15 to 17), which the next loop handles, and
            // CreateTime (21).
            for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 18, 19, 20, 22}) {
                const unsigned char* value = sqlite3_column_text(list_, column);
                // A NULL column gives a null pointer, which must not reach the string constructor.
                // The copy is needed because SQLite's pointer is good only until the next step or
                // reset of the statement.
                if (value) texts.emplace_back(reinterpret_cast<const char*>(value));
            }
            // BigImage, ListImage and ContentImage. Rows written by savePage have only ListImage
            // set, so each costs one image query and the other two columns are passed over.
            for (int column : {15, 16, 17}) {
                const unsigned char* id = sqlite3_column_text(list_, column);
                if (!id) continue;
                text(imageById_, 1, reinterpret_cast<const char*>(id));
                if (sqlite3_step(imageById_) == SQLITE_ROW) {
                    for (int c : {0, 1, 2}) {
                        if (const unsigned char* v = sqlite3_column_text(imageById_, c)) texts.emplace_back(reinterpret_cast<const char*>(v));
                    }
                }
                // Runs whether or not an image was found, so that the statement can take the next
                // id.
                sqlite3_reset(imageById_);
            }
            ++rows;
        }
        sqlite3_reset(list_);
        return rows;
    }

private:
    void prepare(sqlite3_stmt** stmt, const char* sql) { sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr); }
    static void text(sqlite3_stmt* stmt, int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy during the call. That is needed because
        // callers pass temporaries, such as the std::to_string result for UpdatedDate, which are
        // gone before the statement is stepped. The length is passed, so no terminator is looked
        // for.
        sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* lookup_ = nullptr;
    sqlite3_stmt* image_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* imageById_ = nullptr;
};

// 100 000 news rows stored eight days ago (one in a hundred a favourite),
// written straight into the file, then pruned through DataBase.
double prune(DataBase& db, const std::string& path) {
    // The rows go in through a second connection to the file that db uses, in one transaction, so
    // that filling the table does not cost a commit per row.
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA synchronous=OFF; BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT OR REPLACE INTO News (NewsID, ChannelID, Title, UpdatedDate, FavoriteTime, NewsIndex) "
                       "VALUES(?, 'old', 'old news', ?, ?, ?)",
                       -1, &insert, nullptr);
    // Eight days are 8 * 86400 = 691200 seconds before now.
    const std::string old = std::to_string(std::time(nullptr) - 8 * 86400);
    for (int i = 0; i < kPruneRows; ++i) {
        const std::string id = base::format("old-%d", i);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, old.c_str(), -1, SQLITE_TRANSIENT);
        // A nonzero FavoriteTime marks a favourite. Every i divisible by 100 gets one, which makes
        // 1000 of the 100000 rows.
        sqlite3_bind_int64(insert, 3, i % 100 == 0 ? std::time(nullptr) : 0);
        sqlite3_bind_int(insert, 4, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT;", nullptr, nullptr, nullptr);
    // The raw connection is committed and closed before the clock starts, so it holds no lock on
    // the file while DataBase deletes, and only the deletion is timed.
    sqlite3_close(raw);

    auto start = Clock::now();
    db.deleteOutDateNews();
    double ms = millisecondsSince(start);
    std::printf("prune: %d outdated rows (%d favourites kept): %.1f ms, %zu rows left in the old channel\n", kPruneRows,
                kPruneRows / 100, ms, db.newsListByID("old").size());
    return ms;
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("news_page_db: running on every core\n", stderr);
    // The process id in the name keeps two runs at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / base::format("qv-db-bench-%d", static_cast<int>(::getpid()));
    std::filesystem::create_directories(folder);
    // Both paths must be set before the stores below are created: the Bare constructor loads the
    // schema from the bundle, and prune opens db.sqlite under the caches directory.
    fnd::ApplicationRoot::setPath(folder.string());
    fnd::Bundle::setMainBundlePath(QV_BENCH_RESOURCES);

    Pages pages, barePages;
    // All pages are built before the rounds, so creating the objects is not part of either side's
    // time.
    for (int page = 0; page < kPages; ++page) {
        pages.push_back(makePage(page));
        barePages.push_back(makePage(page));
    }

    benchkit::Comparison rounds;
    {
        // The inner scope closes both databases before remove_all deletes their folder. The sides
        // are declared after the stores they refer to, so they are destroyed first.
        DataBase db;
        Ours ours{db};
        Bare bare((folder / "bare.sqlite").string());
        Side<Ours> oursSide(ours, pages, "DataBase");
        Side<Bare> bareSide(bare, barePages, "bare");
        rounds = benchkit::compareInterleaved(kRounds, [&] { return oursSide.round(); }, [&] { return bareSide.round(); });
        // Pruning waits until the rounds are over, so that its 100000 rows do not swell the
        // DataBase file while the two sides are compared.
        prune(db, fnd::cachesDirectory() + "/db.sqlite");
    }
    std::filesystem::remove_all(folder);

    std::printf("news page save + channel read x%d, median of %d rounds: DataBase %.1f ms, bare SQLite %.1f ms\n",
                kPagesPerRound, kRounds, rounds.oursMedian(), rounds.bareMedian());
    benchkit::printSummary("news_page_db", rounds.ratio(), 1.3);
    return 0;
}
