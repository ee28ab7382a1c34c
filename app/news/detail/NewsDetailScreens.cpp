/*
 * Turns the loosely typed properties an opener passes into calls on the news screens, and enters
 * one function per screen name into the kit's table. A maker builds a new screen and applies the
 * properties; for the news item page and the rich-media page a loader applies the same properties
 * to a screen that already exists, so both paths share one apply function. Records may arrive as
 * objects or as plain dictionaries, and are brought to one form before a screen sees them.
 */
#include "app/news/detail/NewsDetailScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/network/NullSafe.h"
#include "app/news/Advertising.h"
#include "app/news/News.h"
#include "app/news/detail/AdDetailViewController.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/comments/InforCommentViewController.h"
#include "app/news/detail/comments/CommentReplyViewController.h"
#include "app/news/detail/comments/QVJubaoViewController.h"
#include "app/news/detail/favourites/CollectingTimesTamp.h"
#include "app/news/detail/reading/RecommendReading.h"
#include "app/news/detail/richmedia/RichTextNewsViewController.h"

namespace {

// A missing key counts as false, so reloading an open screen without a flag switches that flag off
// instead of keeping its last value.
bool flagOf(const ScreenTable::Properties& properties, std::string_view key) {
    const base::Value* value = properties.find(key);
    return value && value->boolValue();
}

// A News record handed over as itself, or as a dictionary of its id, title
// and link.
std::shared_ptr<News> newsOf(const base::Value& value) {
    // A real record is passed on as the same object, so changes the screen makes to it, such as
    // the comment count, are seen by the opener too. A dictionary yields a fresh record, and any
    // other value yields null.
    if (auto record = value.asObject<News>()) return record;
    if (!value.isDictionary()) return nullptr;
    auto news = News::create();
    news->newsId = stringObjectForKey(value, "newsId");
    news->title = stringObjectForKey(value, "title");
    news->link = stringObjectForKey(value, "link");
    return news;
}

// The opener's values: the flags, then the list at "index" or the single
// "news" shown.
void applyNewsDetail(NewsDetailViewController& screen, const ScreenTable::Properties& properties) {
    // The flags go in before the item, because on a screen whose view is loaded the item opens at
    // once, and isHuodong already decides which comment count is requested.
    screen.setIsHuodong(flagOf(properties, "isHuodong"));
    screen.setIsComUserCenter(flagOf(properties, "isComUserCenter"));
    if (auto type = properties.findInt("newType")) screen.setNewType(*type);
    screen.setShareLink(stringObjectForKey(properties, "shareLink"));
    std::vector<std::shared_ptr<News>> list;
    if (const base::Array* records = properties.findArray("newsList")) {
        for (const auto& record : *records) {
            // Entries that are neither a record nor a dictionary are dropped, so "index" counts
            // the usable entries and not the raw ones.
            if (auto news = newsOf(record)) list.push_back(std::move(news));
        }
    }
    // A list with no usable entry falls through to the single "news" value.
    if (!list.empty()) {
        // The index is raised to 0 before the cast, since -1 as an unsigned number would be huge
        // and select the last item. The upper end is limited by loadViewWithNewsList.
        const std::int64_t index = properties.findInt("index").value_or(0);
        screen.loadViewWithNewsList(std::move(list), static_cast<std::size_t>(std::max<std::int64_t>(0, index)));
    } else if (const base::Value* record = properties.find("news")) {
        screen.startLoadViewWithNews(newsOf(*record));
    }
}

std::shared_ptr<ui::ViewController> makeNewsDetail(const ScreenTable::Properties& properties) {
    auto screen = NewsDetailViewController::create();
    applyNewsDetail(*screen, properties);
    return screen;
}

bool loadNewsDetail(ui::ViewController& screen, const ScreenTable::Properties& properties) {
    // The pointer form of the cast gives null for another kind of screen instead of throwing, and
    // the result reports whether the properties were applied.
    auto* detail = dynamic_cast<NewsDetailViewController*>(&screen);
    if (detail) applyNewsDetail(*detail, properties);
    return detail != nullptr;
}

std::shared_ptr<ui::ViewController> makeAdvertPage(const ScreenTable::Properties& properties) {
    std::shared_ptr<Advertising> ad;
    if (const base::Value* value = properties.find("ad")) {
        // With no "ad", or a value of another kind, the pointer stays null and the page is still
        // made, without an advert.
        ad = value->asObject<Advertising>();
        if (!ad && value->isDictionary()) {
            ad = Advertising::create();
            ad->linkUrl = stringObjectForKey(*value, "linkUrl");
        }
    }
    return AdDetailViewController::initWithAd(std::move(ad));
}

std::shared_ptr<ui::ViewController> makeCommentList(const ScreenTable::Properties& properties) {
    auto screen = InforCommentViewController::create();
    screen->setSuperType(stringObjectForKey(properties, "superType"));
    screen->setSuperTypeId(stringObjectForKey(properties, "superTypeId"));
    screen->setSuperId(stringObjectForKey(properties, "superId"));
    screen->setCommentTitle(stringObjectForKey(properties, "commentTitle"));
    screen->setIsHuodong(flagOf(properties, "isHuodong"));
    return screen;
}

std::shared_ptr<ui::ViewController> makeReport(const ScreenTable::Properties& properties) {
    auto screen = QVJubaoViewController::create();
    const std::string id = stringObjectForKey(properties, "ID");
    // An empty ID and absent module or source values are not passed on, so the screen keeps what
    // it was created with.
    if (!id.empty()) screen->setID(id);
    if (const base::Value* module = properties.find("commentModule")) screen->setCommentModule(module->intValue());
    if (const base::Value* source = properties.find("commentSource")) screen->setCommentSource(source->intValue());
    return screen;
}

// The rich-media page of "news" (a record or a dictionary of "newsId" and
// "title"), or of a top-level "newsId" and "title": the title in its bar,
// the page of the id loaded. Without either the page is made empty, to be
// given its items later (ScreenTableLoaders), and loads nothing.
void applyRichMediaPage(RichTextNewsViewController& screen, const ScreenTable::Properties& properties) {
    const base::Value* record = properties.find("news");
    // A "news" value wins over a top-level "newsId". For the latter the whole property set is
    // wrapped as a value, so newsOf can read it like any record dictionary.
    if (!record && !properties.find("newsId")) return;
    std::shared_ptr<News> news = record ? newsOf(*record) : newsOf(base::Value(properties));
    if (!news) return;
    const std::string title = news->title.value_or("");
    screen.setTitleString(title);
    // A screen on show has put its title in the bar already.
    if (screen.titleBarView()) screen.titleBarView()->setTitle(title);
    screen.loadNewsWithNewsID(news->newsId.value_or(""));
}

std::shared_ptr<ui::ViewController> makeRichMediaPage(const ScreenTable::Properties& properties) {
    auto screen = RichTextNewsViewController::initWithNibName();
    applyRichMediaPage(*screen, properties);
    return screen;
}

bool loadRichMediaPage(ui::ViewController& screen, const ScreenTable::Properties& properties) {
    auto* page = dynamic_cast<RichTextNewsViewController*>(&screen);
    if (page) applyRichMediaPage(*page, properties);
    return page != nullptr;
}

// An absent order reads as 0, which the editor takes as a new comment.
int orderOf(const ScreenTable::Properties& properties) {
    const base::Value* order = properties.find("order");
    return order ? order->intValue() : 0;
}

// The comment editor of "news", answering the comment of "order" (0 or
// none: a new comment).
std::shared_ptr<ui::ViewController> makeCommentEditor(const ScreenTable::Properties& properties) {
    auto screen = CommentReplyViewController::create();
    const base::Value* record = properties.find("news");
    screen->setUpCommentNews(record ? newsOf(*record) : nullptr, orderOf(properties));
    screen->setBCalledFromOther(flagOf(properties, "bCalledFromOther"));
    return screen;
}

}  // namespace

// Makers and loaders are looked up by these strings, so a renamed key must change for both
// registrations of a screen and for its openers. The two lambdas adapt factories that take no
// properties.
void registerNewsDetailScreens() {
    ScreenTable::registerMaker("NewsDetailViewController", makeNewsDetail);
    ScreenTableLoaders::registerLoader("NewsDetailViewController", loadNewsDetail);
    ScreenTable::registerMaker("AdDetailViewController", makeAdvertPage);
    ScreenTable::registerMaker("InforCommentViewController", makeCommentList);
    ScreenTable::registerMaker("QVJubaoViewController", makeReport);
    ScreenTable::registerMaker("RichTextNewsViewController", makeRichMediaPage);
    ScreenTableLoaders::registerLoader("RichTextNewsViewController", loadRichMediaPage);
    ScreenTable::registerMaker("RecommendReading",
                               [](const ScreenTable::Properties&) { return RecommendReading::initWithNibName(); });
    ScreenTable::registerMaker("CollectingTimesTamp",
                               [](const ScreenTable::Properties&) { return CollectingTimesTamp::create(); });
    ScreenTable::registerMaker("CommentReplyViewController", makeCommentEditor);
}
