/*
 * Maps a reply's dictionary onto a shared tip-off record and reads its photo fields within fixed
 * bounds. Observers of the comment count are kept as weak pointers, and setCommentnum stores the
 * new count before telling those still alive, so an observer that reads the record back sees the
 * new value.
 */
#include "app/disclose/models/Disclose_listCellModel.h"

#include <algorithm>

void Disclose_listCellModel::describeFields(ModelFieldList<Disclose_listCellModel>& f) {
    f.field("disclose_id", &Disclose_listCellModel::disclose_id);
    f.field("uid", &Disclose_listCellModel::uid);
    f.field("uname", &Disclose_listCellModel::uname);
    f.field("title", &Disclose_listCellModel::title);
    f.field("content", &Disclose_listCellModel::content);
    f.field("img1", &Disclose_listCellModel::img1);
    f.field("img2", &Disclose_listCellModel::img2);
    f.field("img3", &Disclose_listCellModel::img3);
    f.field("img4", &Disclose_listCellModel::img4);
    f.field("imgnum", &Disclose_listCellModel::imgnum);
    // Names the private member itself, not setCommentnum, which is what tells the observers.
    f.field("commentnum", &Disclose_listCellModel::commentnum_);
    f.field("status", &Disclose_listCellModel::status);
    f.field("create_time", &Disclose_listCellModel::create_time);
    f.field("cateid", &Disclose_listCellModel::cateid);
    f.field("video", &Disclose_listCellModel::video);
}

std::shared_ptr<Disclose_listCellModel> Disclose_listCellModel::withReply(const base::Value& element) {
    if (!element.asDictionary()) return nullptr;
    return belvoElementWithDic<Disclose_listCellModel>(&element);
}

void Disclose_listCellModel::setCommentnum(std::string commentnum) {
    commentnum_ = std::move(commentnum);
    // A copy, so that an observer may come or go while the change is told.
    const auto observers = observers_;
    for (const auto& weak : observers) {
        // The lock keeps the observer alive for the call. One removed during the round is still in
        // the copy and is told if it lives.
        if (auto observer = weak.lock()) observer->commentnumDidChange(*this, commentnum_);
    }
}

void Disclose_listCellModel::addCommentnumObserver(const std::shared_ptr<Disclose_listCellModelObserver>& observer) {
    if (!observer) return;
    // Removing first means a second registration is told once, not twice; the observer then moves
    // to the end of the order.
    removeCommentnumObserver(observer.get());
    observers_.push_back(observer);
}

void Disclose_listCellModel::removeCommentnumObserver(const Disclose_listCellModelObserver* observer) {
    std::erase_if(observers_, [&](const std::weak_ptr<Disclose_listCellModelObserver>& weak) {
        auto held = weak.lock();
        // Expired entries go too, whichever observer is named, so dead ones do not pile up.
        return !held || held.get() == observer;
    });
}

std::size_t Disclose_listCellModel::commentnumObserverCount() const {
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                  [](const auto& weak) { return !weak.expired(); }));
}

int Disclose_listCellModel::photoCount() const {
    const auto count = base::Value(imgnum).integerValue();
    // Clamped while still 64 bits wide, so a huge count cannot wrap when narrowed to int: "7"
    // gives 4 and "-1" gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxPhotos));
}

const std::string& Disclose_listCellModel::photoAddress(int index) const {
    switch (index) {
        case 0: return img1;
        case 1: return img2;
        case 2: return img3;
        // Index 3 ends here, and so does any index outside 0…3.
        default: return img4;
    }
}
