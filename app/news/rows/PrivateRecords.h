#pragma once

#include <string>

#include "app/network/DicElement.h"

// The records of the private notices, made from one reply object with
// DicElement::elementWithDic: every key that names a field is copied as
// text (numbers as their decimal text, null and missing values as ""),
// other keys are ignored, and a value that is not an object gives no record.
// The news row views show them.

// One of the user's private notices, as the notice list shows it. "status"
// "0" marks it unread; "noticeId" reads, deletes and answers it; "baseId"
// goes with the user's answer.
class PrivateInfo : public ModelClass<PrivateInfo, DicElement> {
public:
    std::string title;
    std::string noticeId;
    std::string status;
    std::string content;
    std::string baseId;
    std::string targetUserId;
    std::string parentId;
    std::string date;
    std::string updatedDate;

    static void describeFields(ModelFieldList<PrivateInfo>& f);
};

// An entry of a notice's thread: the heading shown above the text (its
// title) and the text.
class PrivateEmail : public ModelClass<PrivateEmail, DicElement> {
public:
    std::string title;
    std::string content;
    std::string noticeId;
    std::string parentId;
    std::string passtime;
    std::string targetUserId;
    std::string type;

    static void describeFields(ModelFieldList<PrivateEmail>& f);
};

// An entry of a comment thread: who wrote it (the heading) and what.
class PrivateComment : public ModelClass<PrivateComment, DicElement> {
public:
    std::string userName;
    std::string userId;
    std::string commentId;
    std::string comment;
    std::string passtime;
    std::string date;
    std::string updatedDate;

    static void describeFields(ModelFieldList<PrivateComment>& f);
};
