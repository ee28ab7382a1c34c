#pragma once

// The shared paging state of the by-location report request: the paging
// id the next broadcast refresh sends, and the flag set by the unread
// banner's tap that makes that refresh move on to the newest id of the
// last broadcast reply first. Main thread only; lives for the process.

#include <string>

class TrafficByLocationParameter {
public:
    static TrafficByLocationParameter& getInstance();
    // Back to a first load of the process (tests).
    void reset();

    const std::string& lastId() const { return lastId_; }
    void setLastId(std::string id) {
        lastId_ = std::move(id);
        hasLastId_ = true;
    }
    // No paging id: the next refresh sends none (a reply without a newest
    // id).
    void clearLastId() {
        lastId_ = "0";
        hasLastId_ = false;
    }
    // Whether a paging id has been set in this process: before the first
    // broadcast reply a refresh sends none.
    bool hasLastId() const { return hasLastId_; }
    bool refreshBool() const { return refreshBool_; }
    void setRefreshBool(bool refresh) { refreshBool_ = refresh; }

private:
    std::string lastId_ = "0";
    bool refreshBool_ = false;
    bool hasLastId_ = false;
};
