#pragma once

// The shared paging state of the by-location report request: the paging
// id the next refresh sends and the newest report id of the last reply.
// A set refresh flag (the unread banner's tap) makes the next refresh move
// on to that newest id first. Main thread only; lives for the process.

#include <string>

class TrafficByLocationParameter {
public:
    static TrafficByLocationParameter& shared();
    // Back to a first load (tests, signing out).
    void reset();

    const std::string& lastId() const { return lastId_; }
    void setLastId(std::string id) {
        lastId_ = std::move(id);
        hasLastId_ = true;
    }
    // Whether a paging id has been set in this process: before the first
    // broadcast reply a refresh sends none.
    bool hasLastId() const { return hasLastId_; }
    // The "max_id" of the last reply.
    const std::string& maxId() const { return maxId_; }
    void setMaxId(std::string id) { maxId_ = std::move(id); }
    bool refreshBool() const { return refreshBool_; }
    void setRefreshBool(bool refresh) { refreshBool_ = refresh; }

    // The paging id a refresh sends: with the flag set, the newest id of
    // the last reply, and the flag is cleared.
    const std::string& lastIdForRefresh();

private:
    std::string lastId_ = "0";
    std::string maxId_ = "0";
    bool refreshBool_ = false;
    bool hasLastId_ = false;
};
