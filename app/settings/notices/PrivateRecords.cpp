/*
 * Turns a decoded reply object into a record whose fields are text. The three functions work alike
 * and share no state: the value is checked to be an object first, then a new record is filled key
 * by key through stringObjectForKey. The caller has to test for a null result, but need not test
 * single fields for absence.
 */
#include "app/settings/notices/PrivateRecords.h"

#include "app/network/NullSafe.h"

namespace private_records {

// An empty object still gives a record, with "" in the fields copied here; null is returned just
// for a value that is no object. The status stays text: PrivateView compares it with "0", which a
// numeric 0 also becomes.
std::shared_ptr<PrivateInfo> infoFrom(const base::Value& object) {
    const base::Dictionary* fields = object.asDictionary();
    if (fields == nullptr) return nullptr;
    auto info = std::make_shared<PrivateInfo>();
    info->title = stringObjectForKey(*fields, "title");
    info->noticeId = stringObjectForKey(*fields, "noticeId");
    info->status = stringObjectForKey(*fields, "status");
    info->content = stringObjectForKey(*fields, "content");
    info->baseId = stringObjectForKey(*fields, "baseId");
    info->targetUserId = stringObjectForKey(*fields, "targetUserId");
    info->parentId = stringObjectForKey(*fields, "parentId");
    info->date = stringObjectForKey(*fields, "date");
    info->updatedDate = stringObjectForKey(*fields, "updatedDate");
    return info;
}

// The time comes from "passtime" here, where infoFrom reads "date" and "updatedDate".
std::shared_ptr<PrivateEmail> emailFrom(const base::Value& object) {
    const base::Dictionary* fields = object.asDictionary();
    if (fields == nullptr) return nullptr;
    auto email = std::make_shared<PrivateEmail>();
    email->title = stringObjectForKey(*fields, "title");
    email->content = stringObjectForKey(*fields, "content");
    email->noticeId = stringObjectForKey(*fields, "noticeId");
    email->parentId = stringObjectForKey(*fields, "parentId");
    email->passtime = stringObjectForKey(*fields, "passtime");
    email->targetUserId = stringObjectForKey(*fields, "targetUserId");
    email->type = stringObjectForKey(*fields, "type");
    return email;
}

// Reads both kinds of time, "passtime" as well as "date" and "updatedDate", and the author's name
// and id, which the other two records lack.
std::shared_ptr<PrivateComment> commentFrom(const base::Value& object) {
    const base::Dictionary* fields = object.asDictionary();
    if (fields == nullptr) return nullptr;
    auto comment = std::make_shared<PrivateComment>();
    comment->userName = stringObjectForKey(*fields, "userName");
    comment->comment = stringObjectForKey(*fields, "comment");
    comment->userId = stringObjectForKey(*fields, "userId");
    comment->commentId = stringObjectForKey(*fields, "commentId");
    comment->passtime = stringObjectForKey(*fields, "passtime");
    comment->date = stringObjectForKey(*fields, "date");
    comment->updatedDate = stringObjectForKey(*fields, "updatedDate");
    return comment;
}

}  // namespace private_records
