#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

namespace rt {

// A named mutex. BasicLockable: std::lock_guard<rt::Lock> works.
class Lock {
public:
    explicit Lock(std::string name = {}) : name_(std::move(name)) {}
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }
    bool try_lock() { return tryLock(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::mutex mutex_;
    std::string name_;
};

// A named mutex the holding thread may take again.
class RecursiveLock {
public:
    explicit RecursiveLock(std::string name = {}) : name_(std::move(name)) {}
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }
    bool try_lock() { return tryLock(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::recursive_mutex mutex_;
    std::string name_;
};

// The lock of class T, as singletons take it around their shared instance:
//   std::lock_guard guard(rt::classLock<DownloadManager>());
// Recursive, so a class method holding it may call another that takes it.
template <class T>
RecursiveLock& classLock() {
    static RecursiveLock lock(typeid(T).name());
    return lock;
}

}  // namespace rt
