#pragma once

// The tip-off record the whole tip-off community passes around: built
// once from a reply dictionary, then shared by reference between the list,
// the detail, the comments and the own tip-offs. Every field is the reply's
// text (a number arrives as its decimal text, null as "").
//
// The comment count is observable: a cell that shows the record follows a
// change made elsewhere (a comment posted in the detail) without a reload.
// Observers are held weakly and told in the order they were added; one
// removed or added while a change is told is safe.
//
// Main thread only, like the screens that share it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/network/BaseOfDravinModel.h"

class Disclose_listCellModel;

class Disclose_listCellModelObserver {
public:
    virtual ~Disclose_listCellModelObserver() = default;
    virtual void commentnumDidChange(Disclose_listCellModel& record, const std::string& commentnum) = 0;
};

class Disclose_listCellModel : public ModelClass<Disclose_listCellModel, BaseOfDravinModel> {
public:
    // The most photos a tip-off carries.
    static constexpr int kMaxPhotos = 4;

    std::string disclose_id;
    std::string uid;
    std::string uname;
    std::string title;
    std::string content;
    std::string img1;
    std::string img2;
    std::string img3;
    std::string img4;
    std::string imgnum;
    std::string status;
    std::string create_time;
    std::string cateid;
    std::string video;

    static void describeFields(ModelFieldList<Disclose_listCellModel>& f);

    // A record from one element of a reply's list; nothing when it is not a
    // dictionary.
    static std::shared_ptr<Disclose_listCellModel> withReply(const base::Value& element);

    const std::string& commentnum() const { return commentnum_; }
    // Sets the count and tells every observer.
    void setCommentnum(std::string commentnum);
    void addCommentnumObserver(const std::shared_ptr<Disclose_listCellModelObserver>& observer);
    void removeCommentnumObserver(const Disclose_listCellModelObserver* observer);
    std::size_t commentnumObserverCount() const;

    // The photos to lay out: `imgnum` read as a number, kept within 0…4 (a
    // text that is no number counts as 0), so a bad count never hides the
    // tip-off.
    int photoCount() const;
    // The address of photo `index` (0…3): img1 … img4.
    const std::string& photoAddress(int index) const;
    // Whether the record carries a video (a non-empty `video`).
    bool hasVideo() const { return !video.empty(); }
    // The processing state read as a number: 0 not yet handled, 1 handled
    // (a text that is no number reads as 0).
    std::int64_t statusNumber() const { return base::Value(status).integerValue(); }

private:
    std::string commentnum_;
    std::vector<std::weak_ptr<Disclose_listCellModelObserver>> observers_;
};
