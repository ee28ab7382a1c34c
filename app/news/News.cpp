/*
 * Fills a news record from a reply, tracks its read and favourite marks, loads its body and
 * renders it as an HTML page. The marks are set on the record first, and the whole record is then
 * passed to the shared database. asyncLoadContent starts a web service call that holds the record
 * weakly; one of the two wsopt methods takes the answer, sets loadState and posts the
 * notification. toHtml needs content, and leaves a placeholder picture that the page's own script
 * can replace later.
 */
#include "app/news/News.h"

#include "app/account/record/InforResource.h"
#include "app/news/LoadError.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/util/MarkupText.h"
#include "app/util/Util.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Thread.h"

void News::describeFields(ModelFieldList<News>& f) {
    f.field("newsId", &News::newsId)
        .field("title", &News::title)
        .field("subhead", &News::subhead)
        .field("summary", &News::summary)
        .field("content", &News::content)
        .field("linkUrl", &News::linkUrl)
        .field("author", &News::author)
        .field("source", &News::source)
        .field("address", &News::address)
        .field("date", &News::date)
        .field("updatedDate", &News::updatedDate)
        .field("photo", &News::photo)
        .field("photo1", &News::photo1)
        .field("photo2", &News::photo2)
        .field("isImgeNews", &News::isImgeNews)
        .field("pics", &News::pics)
        .field("commentCount", &News::commentCount)
        .field("channelId", &News::channelId)
        .field("subjectId", &News::subjectId)
        .field("index", &News::index)
        .field("favoriteDate", &News::favoriteDate)
        .field("videoIphoneURL", &News::videoIphoneURL)
        .field("zhiduoxingId", &News::zhiduoxingId)
        .field("userID", &News::userID)
        .field("snId", &News::snId)
        .field("type", &News::type)
        .field("link", &News::link)
        .field("sharedImageURL", &News::sharedImageURL);
}

void News::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) {
        const base::Value* nested = value.isDictionary() ? &value : nullptr;
        if (nested && key.find("zhiduoxingListImage") != std::string::npos) {
            image_Image = DicElement::elementWithDic<ImageShow>(nested);
        } else if (nested && key.find("image") != std::string::npos) {
            // The test is case-sensitive, so only "image" itself names one of
            // the three picture fields.
            if (key == "image") image_Image = DicElement::elementWithDic<ImageShow>(nested);
        } else {
            // A null is passed on as an empty text, so the key is still set rather than skipped.
            setValue(value.isNull() ? base::Value("") : value, key);
        }
    }
}

std::string News::favouriteOwnerId() {
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) return user->userId;
    return "0000";
}

bool News::isRead() const {
    return Resource::sharedResource()->db()->isRead(*this);
}

void News::addToRead() {
    address = "1";
    Resource::sharedResource()->db()->addNewsToRead(*this);
}

// Not const like isRead: it also stores the current owner in userID, so a check after a change of
// user asks for the new user's favourites.
bool News::isFavorite() {
    userID = favouriteOwnerId();
    return Resource::sharedResource()->db()->isFavorite(*this, *userID);
}

void News::addToFavorite() {
    // The cast drops the fraction: 1700000000.9 is kept as 1700000000.
    favoriteDate = static_cast<std::int64_t>(rt::now().timeIntervalSince1970());
    userID = favouriteOwnerId();
    Resource::sharedResource()->db()->addNewsToFavorite(*this);
}

void News::removeFromFavorite() {
    favoriteDate = 0;
    Resource::sharedResource()->db()->removeNewsFromFavorite(*this);
}

void News::updateToDB() const {
    Resource::sharedResource()->db()->updateNewsContentToDB(*this);
}

// ---- loading the body ----

News::~News() {
    // Stops the call still running; its answer could reach nobody anyway.
    if (auto operation = loading_.lock()) operation->cancel();
    DownloadOperation::cancelDownloadByDelegate(this);
}

void News::asyncLoadContent() {
    // The lock makes the state test and the start one step, so two threads calling together cannot
    // both pass the test and send two requests.
    std::lock_guard lock(loadMutex_);
    if (loadState == LoadState::Loaded || loadState == LoadState::Loading) return;
    // Reached from NotLoaded or Failed; whatever an earlier attempt left running is cancelled
    // before the new call starts.
    if (auto previous = loading_.lock()) previous->cancel();
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kGetNewsByIdMethod, weak_from_this());
    // Goes through a text Value to turn the id into a number: "123" is sent as 123.
    operation->addPostData("newsId", base::Value(base::Value(newsId.value_or(std::string())).integerValue()));
    operation->addPostData("plainText", base::Value(false));
    operation->doAsyncConnnect();
    // Held weakly on both sides: neither the record nor the call keeps the other alive through
    // these pointers, and lock() gives null once the call is gone.
    loading_ = operation;
    loadState = LoadState::Loading;
}

void News::wsopt(WSOperation&, const base::Value& info) {
    const base::Value* reply = info.find("news");
    auto detail = reply ? DicElement::elementWithDic<News>(reply) : nullptr;
    if (detail) {
        // Only the body and its picture are copied over; the detail's other values are discarded,
        // so those such as title and index stay as they were.
        content = detail->content;
        contentImage_Image = detail->contentImage_Image;
        // The picture's row is saved before updateToDB, which refers to it by id.
        if (contentImage_Image) contentImage_Image->saveToDB();
        updateToDB();
    }
    loadState = LoadState::Loaded;
    postNotificationWithErr(std::nullopt);
}

bool News::wsopt(WSOperation&, const fnd::Error& error) {
    loadState = LoadState::Failed;
    postNotificationWithErr(error);
    return false;
}

void News::postNotificationWithErr(const std::optional<fnd::Error>& error) {
    postLoadNotification(kDidLoadContentNotification, shared_from_this(), kLoadContentErrorKey, error);
}

// ---- the stand-alone page ----

namespace {

// Stops with the head element still open, so that toHtml can add the title. signPicSrc swaps the
// source of the element with id "contentImage" and moves contentSrcIsChanged from -1 to 1, which
// contentSrcChanged reports.
constexpr std::string_view kPageHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html><head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<style type=\"text/css\">\n"
    "body { font-family: Arial, Helvetica, sans-serif; margin: 0; padding: 0; }\n"
    ".blue { color: #2670AA; }\n"
    ".gray { color: #A7A9AC; }\n"
    ".newsdetail { width: 100%; border-top: 1px solid #A7A9AC; }\n"
    ".title { padding: 8px 10px 0 10px; }\n"
    ".words { font-size: 15px; padding: 0 10px 10px 10px; }\n"
    ".picbox { float: left; position: relative; width: 112px; height: 90px; margin: 0 10px 5px 0; }\n"
    ".picbox img.pic { width: 116px; height: 82px; border: 1px solid #000000; }\n"
    "</style>\n"
    "<script type=\"text/javascript\">\n"
    "var contentSrcIsChanged = -1;\n"
    "function switchFont(fontSize) { document.getElementById(\"words\").style.fontSize = fontSize + \"px\"; }\n"
    "function signPicSrc(src) { document.getElementById(\"contentImage\").src = src; contentSrcIsChanged = 1; }\n"
    "function contentSrcChanged() { return contentSrcIsChanged; }\n"
    "</script>\n";

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

std::optional<std::string> News::toHtml() const {
    if (!content) return std::nullopt;
    // The body is the server's HTML; the texts around it are plain text.
    const std::string heading = escapeMarkup(title.value_or(std::string()));
    // The date holds seconds since 1970 as text: "1700000000" is 2023-11-14 22:13 in UTC.
    const base::Date published = base::Date::fromTimeIntervalSince1970(base::Value(date.value_or("")).doubleValue());
    std::string page(kPageHead);
    page += "<title>" + heading + "</title>\n</head>\n<body>\n<div class=\"newsdetail\">\n<div class=\"title\">\n";
    page += "<h3>" + heading + "</h3>\n";
    page += "<p class=\"gray\">" + Util::strFromDate(published, "yyyy-MM-dd HH:mm") + "</p>\n";
    if (hasText(author) || hasText(source)) {
        page += "<p><font size=\"2\">" + escapeMarkup(author.value_or(std::string()));
        // The bar stands only between two texts: author "A" and source "B" give "A | B", source
        // alone gives "B".
        if (hasText(author) && hasText(source)) page += " | ";
        page += escapeMarkup(source.value_or(std::string())) + "</font></p>\n";
    }
    page += "</div>\n";
    page += base::format("<div class=\"words\" id=\"words\" style=\"font-size:%dpx\">\n",
                         Resource::sharedResource()->fontSize());
    if (contentImage_Image && contentImage_Image->src) {
        page += "<div class=\"picbox\" onclick=\"document.location='show_full_img'\">";
        page += base::format("<img class=\"pic\" id=\"contentImage\" src=\"%@\">", kContentImagePlaceholder);
        page += "<img src=\"zoomPic.png\" style=\"position:absolute; left:-10px; top:60px\">";
        page += "</div>\n";
    }
    page += *content;
    page += "\n</div>\n</div>\n</body>\n</html>\n";
    return page;
}

// Worked out once, on the first call, and kept for the life of the process. A page loaded against
// it finds relative names such as "zoomPic.png" beside article.html, in the bundle's resource
// folder.
const net::URL& News::baseUrl() {
    static const net::URL url = [] {
        auto bundle = fnd::Bundle::mainBundle();
        std::string folder = bundle ? bundle->resourcePath() : std::string();
        return net::URL::fileURLWithPath(fnd::stringByAppendingPathComponent(folder, "article.html"));
    }();
    return url;
}

std::optional<std::string> News::base64SrcFrom(const ui::ImagePtr& image) {
    if (!image) return std::nullopt;
    auto png = image->pngRepresentation();
    if (!png) return std::nullopt;
    return "data:image/png;base64," + base::base64::encode(*png);
}
