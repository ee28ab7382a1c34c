#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/news/imagenews/ImageNewModel.h"
#include "app/news/imagenews/ObserverList.h"
#include "app/storage/WSOperation.h"

// The paged list behind the picture grid: the items of every page received
// ("/news/main/imageNewsList" with "page"), whether a further page exists,
// and the number of the page received last (`pageNumberReady`, 0 after a
// reset). Page 1 replaces the list; a reply that is no dictionary changes
// nothing.
//
// A page ends in `pageNumberReady` being set, which observers hear through
// the token observePageNumberReady() returns (the observation lasts as long
// as the token). A failed page sets nothing: it goes to the failure
// observer, so a screen can end its spinners. A further page whose reply
// comes after the list was reset (page 1 arrived while it was on its way)
// is not placed, since it would follow the fresh page 1 with the pages
// between missing; it too goes to the failure observer.
//
// Main thread only.
class ImageNewListModel : public WSOperationDelegate, public std::enable_shared_from_this<ImageNewListModel> {
public:
    using PageObserver = ObserverList<std::uint64_t>::Observer;
    using ObserverToken = ObserverList<std::uint64_t>::Token;
    using FailureObserver = ObserverList<std::int64_t>::Observer;
    using FailureToken = ObserverList<std::int64_t>::Token;

    // The old web service's "GetImageNewsList".
    static constexpr std::int32_t kGetImageNewsListMethod = 9;

    static std::shared_ptr<ImageNewListModel> create() {
        return std::shared_ptr<ImageNewListModel>(new ImageNewListModel());
    }
    ~ImageNewListModel() override;

    [[nodiscard]] ObserverToken observePageNumberReady(PageObserver observer);
    [[nodiscard]] FailureToken observePageFailure(FailureObserver observer);

    void getImageNewsPage(std::int64_t page);
    // The page after the ones received.
    void getNextPage();
    void clearAllNews();
    // The value's text, or "" when it is missing or null.
    static std::string saveObject(const base::Value* value);

    // A page of the old web service's list ("list", "str" the total,
    // "list2" → "requiredPage").
    void wsopt(WSOperation& operation, const base::Value& info) override;

    const std::vector<std::shared_ptr<ImageNewModel>>& allNews() const { return allNews_; }
    bool bCanGetNextPage() const { return bCanGetNextPage_; }
    std::uint64_t pageCountReady() const { return pageCountReady_; }
    std::uint64_t pageNumberReady() const { return pageNumberReady_; }

private:
    ImageNewListModel() = default;
    void pageReplied(std::int64_t page, const base::Value& reply);
    void setPageNumberReady(std::uint64_t page);

    std::vector<std::shared_ptr<ImageNewModel>> allNews_;
    bool bCanGetNextPage_ = true;
    std::uint64_t pageCountReady_ = 0;
    std::uint64_t pageNumberReady_ = 0;
    // Counts the resets: a further page's reply is placed only when the
    // list has not been reset since the page was asked for.
    std::uint64_t resets_ = 0;
    ObserverList<std::uint64_t> pageObservers_;
    ObserverList<std::int64_t> failureObservers_;
};
