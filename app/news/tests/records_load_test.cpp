/*
 * Runs news and picture records through their loads against a local server and checks the three
 * places where a result shows: the record's load state, the notification that ends the load, and
 * the database. The tests set the route and the recorder first, then start the load and run the
 * loop until something arrives, because replies come in asynchronously. Settling before requests
 * are counted gives an unwanted extra one time to show up. The tests at the end need no server
 * replies: a channel passes a favourite time on to copies of an item, and a record renders itself
 * as an HTML page.
 */
#include <gtest/gtest.h>

#include "app/news/Channel.h"
#include "app/news/ImageShow.h"
#include "app/news/LoadError.h"
#include "app/news/News.h"
#include "app/storage/DownloadManager.h"
#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Thread.h"
#include "app/storage/tests/StorageFixture.h"

namespace {

// Adds a running server to the storage fixture and maps the app's host names to it, so records can
// use their usual addresses.
class RecordLoadTest : public StorageFixture {
protected:
    RecordLoadTest() {
        // The server has to be started before its port is read for the host mapping. EXPECT is
        // used because the ASSERT macros return from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~RecordLoadTest() override {
        // Lets outstanding work finish while the server and the host mapping still exist, since
        // members are destroyed only after this body. The download manager is freed last so that
        // the next test begins with a new one.
        loop.settle();
        DownloadManager::freeInstance();
    }

    // Saves the record before any load, so that a loaded body has a row to be written to. Channel
    // "c1" is the key under which the first test reads that row back.
    static std::shared_ptr<News> storedNews(std::string id) {
        auto news = News::create();
        news->newsId = std::move(id);
        news->channelId = "c1";
        news->title = "标题";
        Resource::sharedResource()->db()->saveNews(*news, DataBase::Replace::No);
        return news;
    }

    // Encodes a real 3 by 2 picture at run time. The unequal sides make the decoded width of 3
    // easy to recognise.
    static std::string png() {
        return *ui::Image::filled(3, 2, ui::Color(0, 0, 1, 1))->pngRepresentation();
    }

    // Declared before the mapping. Members are destroyed in reverse order, so the mapping goes
    // before the server it points to.
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

}  // namespace

TEST_F(RecordLoadTest, ANewsBodyLoadsOnceAndIsWrittenToItsRow) {
    server.route("host.old", "POST", "/Json?method=GetNewsById",
                 backend::Reply::html(R"({"errorCode":0,"news":{"newsId":42,"content":"<p>正文</p>"}})"));
    // The recorder must exist before the load starts, or the notification could be missed.
    fnd::testing::NotificationRecorder loaded(News::kDidLoadContentNotification);
    auto news = storedNews("42");
    news->asyncLoadContent();
    EXPECT_EQ(news->loadState, News::LoadState::Loading);
    news->asyncLoadContent();  // already loading: nothing more is sent
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 1; }));

    EXPECT_EQ(news->loadState, News::LoadState::Loaded);
    EXPECT_EQ(news->content, "<p>正文</p>");
    const auto record = loaded.records()[0];
    // The notification has to arrive on the test's own thread, the one that runs the loop, so
    // observers need no locking of their own.
    EXPECT_EQ(record.thread, std::this_thread::get_id());
    EXPECT_EQ(record.notification.objectAs<News>(), news);
    // Null user info means success. A failed load puts its error there.
    EXPECT_TRUE(record.notification.userInfo.isNull());
    // Reads the row through the database instead of looking at the record again, which shows that
    // the body was stored and not just set in memory.
    EXPECT_EQ(Resource::sharedResource()->db()->newsListByID("c1").at(0)->content, "<p>正文</p>");

    news->asyncLoadContent();  // loaded: never again
    loop.settle();
    const auto sent = server.requests();
    // Three calls, one request: the second found the record loading and the third found it loaded.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "method=GetNewsById&newsId=42&plainText=0&appVersion=2.1");
}

// An errorCode of 0 counts as success even when the reply has no "news". The record ends as Loaded
// and keeps the body it already had instead of being emptied.
TEST_F(RecordLoadTest, AReplyWithoutNewsStillEndsLoadedWithTheBodyUnchanged) {
    server.route("host.old", "POST", "/Json?method=GetNewsById", backend::Reply::html(R"({"errorCode":0})"));
    fnd::testing::NotificationRecorder loaded(News::kDidLoadContentNotification);
    auto news = storedNews("7");
    news->setContent("摘要");
    news->asyncLoadContent();
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(news->loadState, News::LoadState::Loaded);
    EXPECT_EQ(news->content, "摘要");
}

TEST_F(RecordLoadTest, AFailedBodyLoadCarriesItsErrorAndMayStartAgain) {
    server.route("host.old", "POST", "/Json?method=GetNewsById",
                 backend::Reply::html(R"({"errorCode":3,"errorMessage":"没有这条新闻"})"));
    fnd::testing::NotificationRecorder loaded(News::kDidLoadContentNotification);
    auto news = storedNews("9");
    news->asyncLoadContent();
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(news->loadState, News::LoadState::Failed);
    // The error travels in the notification's user info as a LoadError object under this key.
    auto error = loaded.records()[0].notification.userInfo.get(News::kLoadContentErrorKey).asObject<LoadError>();
    ASSERT_TRUE(error);
    // The code is the operation's general server error, not the 3 from the reply. The reply's own
    // message survives as the description.
    EXPECT_EQ(error->error.code, WSOperation::kServerError);
    EXPECT_EQ(error->error.localizedDescription(), "没有这条新闻");

    // Failed does not block a new load as Loading and Loaded do, so this second call sends a
    // second request and announces its own failure.
    news->asyncLoadContent();
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 2; }));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(RecordLoadTest, ARecordReleasedWhileLoadingHearsNothingAndNothingCrashes) {
    // The reply is held back until the record has been released.
    backend::testing::ReplyGate gate;
    // The reply would be a success and would normally be announced, so a count of zero at the end
    // can only come from the record being gone.
    server.handle("host.old", "POST", "/Json?method=GetNewsById",
                  gate.handler(backend::Reply{
                      .status = 200, .contentType = "text/html", .body = R"({"errorCode":0,"news":{}})"}));
    fnd::testing::NotificationRecorder loaded(News::kDidLoadContentNotification);
    auto news = storedNews("5");
    news->asyncLoadContent();
    // Drops the test's reference while the request is still waiting at the gate. The running load
    // must not post for a record its owner has let go.
    news.reset();
    gate.open();
    // The loop can come to rest only after the gate is open, as the request would otherwise stay
    // pending.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(loaded.count(), 0u);
}

TEST_F(RecordLoadTest, APictureDownloadsOnceIsStoredAndAnnounced) {
    server.route("host.new", "GET", "/img/a.png", backend::Reply{.status = 200, .contentType = "image/png", .body = png()});
    fnd::testing::NotificationRecorder loaded(ImageShow::kDidLoadNotification);
    auto picture = ImageShow::create();
    picture->imageId = "img-a";
    picture->src = "http://api.quvimarsk.test/img/a.png";
    // The record is stored under its id first. The downloaded picture is later looked up by that
    // same id.
    picture->saveToDB();
    picture->asyncLoadImage();
    // Comes while the first load is still running, so it has to be ignored. The request count at
    // the end confirms it.
    picture->asyncLoadImage();
    EXPECT_EQ(picture->loadState(), ImageShow::LoadState::Loading);
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 1; }));

    EXPECT_EQ(picture->loadState(), ImageShow::LoadState::Loaded);
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->size().width, 3);
    EXPECT_TRUE(Resource::sharedResource()->db()->UIImageByID("img-a"));  // kept for next time
    EXPECT_TRUE(loaded.records()[0].notification.userInfo.isNull());
    loop.settle();
    EXPECT_EQ(server.requests().size(), 1u);
}

// Two kinds of failure that differ in what they announce: a reply that is no picture fails
// silently, while a broken connection posts the notification with an error. Both leave the state
// at Failed, not stuck at Loading.
TEST_F(RecordLoadTest, PictureFailuresLeaveTheRecordFreeToTryAgain) {
    server.route("host.new", "GET", "/img/broken.png", backend::Reply{.status = 200, .body = "not a picture"});
    server.route("host.new", "GET", "/img/closed.png", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    fnd::testing::NotificationRecorder loaded(ImageShow::kDidLoadNotification);

    auto broken = ImageShow::create();
    broken->src = "http://api.quvimarsk.test/img/broken.png";
    broken->asyncLoadImage();
    // Waits on the state because no notification comes in this case. Waiting for the recorder
    // would run into the time limit.
    ASSERT_TRUE(loop.runUntil([&] { return broken->loadState() != ImageShow::LoadState::Loading; }));
    EXPECT_EQ(broken->loadState(), ImageShow::LoadState::Failed);
    EXPECT_EQ(loaded.count(), 0u);  // nothing decodable: nothing announced

    auto closed = ImageShow::create();
    closed->src = "http://api.quvimarsk.test/img/closed.png";
    closed->asyncLoadImage();
    // The recorder is shared with the picture above, which added nothing, so a count of 1 belongs
    // to this one.
    ASSERT_TRUE(loop.runUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(closed->loadState(), ImageShow::LoadState::Failed);
    EXPECT_TRUE(loaded.records()[0].notification.userInfo.get(ImageShow::kLoadErrorKey).asObject<LoadError>());
    EXPECT_FALSE(closed->image());
}

TEST_F(RecordLoadTest, ASynchronousPictureLoadOnAWorkerStoresThePicture) {
    server.route("host.new", "GET", "/img/s.png", backend::Reply{.status = 200, .contentType = "image/png", .body = png()});
    auto picture = ImageShow::create();
    picture->imageId = "img-s";
    picture->src = "http://api.quvimarsk.test/img/s.png";
    picture->saveToDB();
    // Written by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> done{false};
    // The synchronous load blocks its thread until the picture is there. On a worker it leaves
    // this thread free to keep running the loop.
    rt::Thread::detach([&] {
        picture->syncLoadImage();
        done = true;
    });
    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }));
    EXPECT_EQ(picture->loadState(), ImageShow::LoadState::Loaded);
    EXPECT_TRUE(Resource::sharedResource()->db()->UIImageByID("img-s"));
    picture->syncLoadImage();  // the database holds it now: no second request
    // Still the single request from the worker, although the picture was loaded twice.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(RecordLoadTest, AChannelGivesItsOtherCopiesOfAnItemTheNewFavouriteTime) {
    auto channel = DicElement::elementWithDic<Channel>(nullptr);
    channel->channelId = "c1";
    auto item = [](std::string id, std::string channelId) {
        auto news = News::create();
        news->newsId = std::move(id);
        news->channelId = std::move(channelId);
        return news;
    };
    auto changed = item("n1", "c1"), copy = item("n1", "c1"), other = item("n2", "c1");
    // The first two are separate objects with the same news id and channel, as when one item is
    // listed twice. The third differs in its id and serves as the control.
    channel->newsList = {changed, copy, other};
    changed->favoriteDate = 1234;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The notification's object is the changed record itself, passed as the base class. Observers
    // are called before the post returns, so the results can be checked at once without running
    // the loop.
    center.postNotificationName(Channel::kFavoriteStatChangedNotification,
                                base::Value(std::static_pointer_cast<base::Object>(changed)));
    EXPECT_EQ(copy->favoriteDate, 1234);
    EXPECT_EQ(other->favoriteDate, 0);

    // Same news id but another channel. The id alone must not be enough for a match, otherwise 99
    // would overwrite the 1234 in the list.
    auto elsewhere = item("n1", "c9");
    elsewhere->favoriteDate = 99;
    center.postNotificationName(Channel::kFavoriteStatChangedNotification,
                                base::Value(std::static_pointer_cast<base::Object>(elsewhere)));
    EXPECT_EQ(copy->favoriteDate, 1234);  // another channel's item changes nothing
    EXPECT_EQ(elsewhere->favoriteDate, 99);

    // Items without an id are no copies of one another.
    auto unnamed = item("", "c1"), otherUnnamed = item("", "c1");
    // Takes the id away altogether instead of leaving it as empty text. Two absent ids compare
    // equal, so a plain comparison would take these records for copies and hand over the 77.
    unnamed->newsId.reset();
    otherUnnamed->newsId.reset();
    channel->newsList.push_back(otherUnnamed);
    unnamed->favoriteDate = 77;
    center.postNotificationName(Channel::kFavoriteStatChangedNotification,
                                base::Value(std::static_pointer_cast<base::Object>(unnamed)));
    EXPECT_EQ(otherUnnamed->favoriteDate, 0);
}

TEST_F(RecordLoadTest, TheStandAlonePageShowsTitleAndBylineAsTextAndTheCalendarYearOfALateDecemberDate) {
    auto news = News::create();
    news->title = "<script>alert(1)</script>通知 & \"公告\"";
    news->author = "<b>记者</b>";
    news->source = "'报社'";
    // The date is text holding Unix seconds. A formatter using the week-based year would print
    // 2026-12-30 here, while the calendar year gives 2025.
    news->date = "1767067200";  // 2025-12-30 12:00 in Shanghai: its week already belongs to 2026
    news->setContent("<p>正文<b>加粗</b></p>");
    const auto page = *news->toHtml();
    EXPECT_EQ(page.find("<script>alert(1)"), std::string::npos);
    // The title, author and source are plain text, so markup characters and both kinds of quotes
    // become entities. The body is HTML already and is inserted as it is.
    EXPECT_NE(page.find("<h3>&lt;script&gt;alert(1)&lt;/script&gt;通知 &amp; &quot;公告&quot;</h3>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;记者&lt;/b&gt; | &apos;报社&apos;"), std::string::npos);
    EXPECT_NE(page.find("2025-12-30 12:00"), std::string::npos) << page;
    EXPECT_NE(page.find("<p>正文<b>加粗</b></p>"), std::string::npos);  // the body stays HTML
}

TEST_F(RecordLoadTest, TheStandAlonePageCarriesTitleDateBylineAndFontSize) {
    auto news = News::create();
    // A record with nothing filled in gives no page, so callers must check the result before using
    // it. The dereferences below rely on the fields set first.
    EXPECT_FALSE(news->toHtml());
    news->title = "城市新闻";
    news->date = "1709254800";  // 2024-03-01 09:00 in Shanghai
    news->author = "记者";
    news->source = "新华社";
    news->setContent("<p>正文</p>");
    auto page = *news->toHtml();
    EXPECT_NE(page.find("<title>城市新闻</title>"), std::string::npos);
    EXPECT_NE(page.find("<h3>城市新闻</h3>"), std::string::npos);
    EXPECT_NE(page.find("2024-03-01 09:00"), std::string::npos);
    EXPECT_NE(page.find("记者 | 新华社"), std::string::npos);
    EXPECT_NE(page.find("id=\"words\" style=\"font-size:16px\""), std::string::npos);
    EXPECT_NE(page.find("function contentSrcChanged()"), std::string::npos);
    EXPECT_EQ(page.find("id=\"contentImage\""), std::string::npos);  // no body picture
    // The body is the last thing inside its container: the closing div follows directly after it.
    EXPECT_NE(page.find("<p>正文</p>\n</div>"), std::string::npos);

    // With an empty author the byline is the source alone, without the " | " that otherwise joins
    // the two.
    news->author = "";
    news->contentImage_Image = ImageShow::create();
    news->contentImage_Image->src = "http://img.test/c.jpg";
    // The page is a string made from the record at the time of the call, so changes to the record
    // show only after rendering again.
    page = *news->toHtml();
    EXPECT_NE(page.find("<font size=\"2\">新华社</font>"), std::string::npos);
    EXPECT_NE(page.find("show_full_img"), std::string::npos);
    EXPECT_NE(page.find("id=\"contentImage\""), std::string::npos);
    EXPECT_NE(page.find("zoomPic.png"), std::string::npos);

    EXPECT_TRUE(News::baseUrl().absoluteString().ends_with("/article.html"));
    // No picture gives no value, rather than a data address with nothing in it.
    EXPECT_FALSE(News::base64SrcFrom(nullptr));
    auto src = News::base64SrcFrom(ui::Image::filled(1, 1, ui::Color(1, 1, 1, 1)));
    ASSERT_TRUE(src);
    // PNG data begins with a fixed signature, which base64 turns into these characters, so the
    // check holds whatever the picture shows.
    EXPECT_TRUE(src->starts_with("data:image/png;base64,iVBORw0KGgo"));
}
