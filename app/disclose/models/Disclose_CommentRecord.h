#pragma once

// The comments on a tip-off: a two-level list of top-level comments, each
// with its replies ("child"). The detail, its comment rows and the comments
// screen read the same record from the same reply of the comment list.
// Every value is read as text (a number as its decimal text, null or a
// missing key as "").

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

struct Disclose_CommentRecord {
    std::string cid;
    std::string uid;
    std::string uname;
    std::string message;
    std::string dateline;
    // The id of the thread's top-level comment; "0" on a top-level comment.
    std::string topid;
    // The replies under a top-level comment, in server order.
    std::vector<Disclose_CommentRecord> child;

    // One element of the reply's "list"; nothing when it is no dictionary.
    static std::optional<Disclose_CommentRecord> withReply(const base::Value& element);

    // The thread a reply to this comment belongs to: its own id for a
    // top-level comment, else the thread's top-level id.
    std::string threadId() const { return topid == "0" ? cid : topid; }
};

// One page of the comment list reply's "data".
struct Disclose_CommentPage {
    // "isend" as text, as the server sent it.
    std::string isend;
    std::vector<Disclose_CommentRecord> list;

    static Disclose_CommentPage withData(const base::Value& data);
    // "isend" read as a number: non-zero when no later page exists.
    bool isLastPage() const;
};
