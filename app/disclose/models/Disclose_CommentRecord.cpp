/*
 * Turns the reply of the comment list into records, leaving out elements that are not
 * dictionaries. A page reads its list through withReply, which calls itself for the replies under
 * each comment.
 */
#include "app/disclose/models/Disclose_CommentRecord.h"

#include "app/network/NullSafe.h"

std::optional<Disclose_CommentRecord> Disclose_CommentRecord::withReply(const base::Value& element) {
    const base::Dictionary* fields = element.asDictionary();
    if (!fields) return std::nullopt;
    Disclose_CommentRecord record;
    record.cid = stringObjectForKey(*fields, "cid");
    record.uid = stringObjectForKey(*fields, "uid");
    record.uname = stringObjectForKey(*fields, "uname");
    record.message = stringObjectForKey(*fields, "message");
    record.dateline = stringObjectForKey(*fields, "dateline");
    record.topid = stringObjectForKey(*fields, "topid");
    for (const auto& reply : arrayObjectForKey(*fields, "child")) {
        // The recursion follows the nesting to whatever depth the reply has; a bad child is
        // dropped without losing its parent.
        if (auto child = withReply(reply)) record.child.push_back(std::move(*child));
    }
    return record;
}

Disclose_CommentPage Disclose_CommentPage::withData(const base::Value& data) {
    Disclose_CommentPage page;
    page.isend = stringObjectForKey(data, "isend");
    for (const auto& element : arrayObjectForKey(data, "list")) {
        if (auto record = Disclose_CommentRecord::withReply(element)) page.list.push_back(std::move(*record));
    }
    return page;
}

// A missing mark is empty text and reads as 0, so further pages are still expected.
bool Disclose_CommentPage::isLastPage() const { return base::Value(isend).integerValue() != 0; }
