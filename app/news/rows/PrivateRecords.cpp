/*
 * Ties the text fields of the three private notice records to the reply keys that fill them. Each
 * describeFields() adds key and member pairs to the list it is given, and the model code reads
 * replies through that list.
 */
#include "app/news/rows/PrivateRecords.h"

// Keys are matched by name, so the order of entries is free, but a new member needs its own entry
// to be filled.
void PrivateInfo::describeFields(ModelFieldList<PrivateInfo>& f) {
    f.field("noticeId", &PrivateInfo::noticeId)
        .field("title", &PrivateInfo::title)
        .field("status", &PrivateInfo::status)
        .field("content", &PrivateInfo::content)
        .field("baseId", &PrivateInfo::baseId)
        .field("targetUserId", &PrivateInfo::targetUserId)
        .field("parentId", &PrivateInfo::parentId)
        .field("date", &PrivateInfo::date)
        .field("updatedDate", &PrivateInfo::updatedDate);
}

void PrivateEmail::describeFields(ModelFieldList<PrivateEmail>& f) {
    f.field("content", &PrivateEmail::content)
        .field("noticeId", &PrivateEmail::noticeId)
        .field("parentId", &PrivateEmail::parentId)
        .field("passtime", &PrivateEmail::passtime)
        .field("targetUserId", &PrivateEmail::targetUserId)
        .field("title", &PrivateEmail::title)
        .field("type", &PrivateEmail::type);
}

// The text of a comment comes under "comment", while the two notice records take theirs from
// "content".
void PrivateComment::describeFields(ModelFieldList<PrivateComment>& f) {
    f.field("userName", &PrivateComment::userName)
        .field("userId", &PrivateComment::userId)
        .field("commentId", &PrivateComment::commentId)
        .field("comment", &PrivateComment::comment)
        .field("passtime", &PrivateComment::passtime)
        .field("date", &PrivateComment::date)
        .field("updatedDate", &PrivateComment::updatedDate);
}
