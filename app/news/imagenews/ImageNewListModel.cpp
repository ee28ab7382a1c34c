/*
 * Collects pages of picture items from two sources, the request engine's replies and the old web
 * service's operations, into one list. Both paths follow the same order: page 1 empties the list,
 * the items are appended, the further-page flag and the page count are updated, and the page
 * number is announced last. Observers read the list and the flag when they hear the number, so the
 * announcement has to stay at the end.
 */
#include "app/news/imagenews/ImageNewListModel.h"

#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/storage/DownloadOperation.h"
#include "platform/base/Guard.h"

ImageNewListModel::~ImageNewListModel() { DownloadOperation::cancelDownloadByDelegate(this); }

ImageNewListModel::ObserverToken ImageNewListModel::observePageNumberReady(PageObserver observer) {
    return pageObservers_.add(std::move(observer));
}

ImageNewListModel::FailureToken ImageNewListModel::observePageFailure(FailureObserver observer) {
    return failureObservers_.add(std::move(observer));
}

void ImageNewListModel::setPageNumberReady(std::uint64_t page) {
    pageNumberReady_ = page;
    pageObservers_.tell(page);
}

void ImageNewListModel::getImageNewsPage(std::int64_t page) {
    const std::uint64_t resets = resets_;
    std::weak_ptr<ImageNewListModel> weak = weak_from_this();
    QVHTTPRequestEngine::getInstance()->getImageNewsList(
        page,
        base::guard(weak, [page, resets](ImageNewListModel& model, const QVHTTPRequestOperation::Pointer&,
                                         const QVHTTPRequestOperation::ResponseObject& reply) {
            // A further page asked for before the list was last reset
            // belongs to the list that has gone.
            const bool overtaken = page != 1 && resets != model.resets_;
            // Page 1 is exempt from the overtaken test because its reply resets the list itself.
            // For example, page 3 asked for at reset count 1 is refused if page 1 has since raised
            // the count to 2.
            if (reply && reply->isDictionary() && !overtaken) {
                model.pageReplied(page, *reply);
            } else {
                model.failureObservers_.tell(page);
            }
        }),
        base::guard(weak, [page](ImageNewListModel& model, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            model.failureObservers_.tell(page);
        }));
}

// Counts pages placed, not the last number: after two pages it asks for page 3, and after a reset
// for page 1.
void ImageNewListModel::getNextPage() { getImageNewsPage(static_cast<std::int64_t>(pageCountReady_ + 1)); }

void ImageNewListModel::clearAllNews() {
    ++resets_;
    allNews_.clear();
    pageCountReady_ = 0;
    bCanGetNextPage_ = false;
    // Told last, so observers hearing 0 find the list, count and flag already reset.
    setPageNumberReady(0);
}

std::string ImageNewListModel::saveObject(const base::Value* value) { return ImageNewModel::textOrEmpty(value); }

void ImageNewListModel::pageReplied(std::int64_t page, const base::Value& reply) {
    if (page == 1) clearAllNews();
    const base::Dictionary data = dictionaryObjectForKey(reply, "data");
    for (const auto& element : arrayObjectForKey(data, "list")) {
        auto item = ImageNewModel::create();
        item->title = ImageNewModel::plainTextOrEmpty(element.find("title"));
        item->imageURL = ImageNewModel::plainTextOrEmpty(element.find("imgurl"));
        item->newsID = saveObject(element.find("imagenews_id"));
        item->link = ImageNewModel::plainTextOrEmpty(element.find("link"));
        allNews_.push_back(std::move(item));
    }
    const base::Value* isend = data.find("isend");
    // A missing "isend" counts as more pages to come.
    bCanGetNextPage_ = !(isend && isend->boolValue());
    ++pageCountReady_;
    setPageNumberReady(static_cast<std::uint64_t>(page));
}

void ImageNewListModel::wsopt(WSOperation& operation, const base::Value& info) {
    if (operation.optType() != kGetImageNewsListMethod) return;
    const base::Dictionary paging = dictionaryObjectForKey(info, "list2");
    const base::Value* required = paging.find("requiredPage");
    std::uint64_t page = 1;
    // A "requiredPage" that is missing or not text leaves the page at 1, which also clears the
    // list.
    if (const std::string* text = required ? required->asString() : nullptr) {
        page = static_cast<std::uint64_t>(base::Value(*text).intValue());
    }
    if (page == 1) clearAllNews();
    const base::Value* total = info.isDictionary() ? info.asDictionary()->find("str") : nullptr;
    const std::int64_t totalCount = total ? total->intValue() : 0;
    for (const auto& element : arrayObjectForKey(info, "list")) {
        auto item = ImageNewModel::create();
        const base::Dictionary image = dictionaryObjectForKey(element, "image");
        item->title = ImageNewModel::plainTextOrEmpty(element.find("title"));
        item->imageURL = ImageNewModel::plainTextOrEmpty(image.find("src"));
        item->newsID = saveObject(element.find("newsId"));
        allNews_.push_back(std::move(item));
    }
    // With 20 items kept and a total of 45 a further page exists; at 45 kept, or with no total
    // (read as 0), it does not.
    bCanGetNextPage_ = static_cast<std::int64_t>(allNews_.size()) < totalCount;
    ++pageCountReady_;
    setPageNumberReady(page);
}
