#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace rt {

// A mutex with a name, for the platform's named locks. BasicLockable:
// std::lock_guard works with it.
template <class Mutex>
class NamedLock {
public:
    explicit NamedLock(std::string name = {}) : name_(std::move(name)) {}
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }
    bool try_lock() { return tryLock(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    Mutex mutex_;
    std::string name_;
};

// A named mutex.
using Lock = NamedLock<std::mutex>;
// A named mutex the holding thread may take again.
using RecursiveLock = NamedLock<std::recursive_mutex>;

// The lock of class T, as singletons take it around their shared instance:
//   std::lock_guard guard(rt::classLock<DownloadManager>());
// Recursive, so a class method holding it may call another that takes it.
template <class T>
RecursiveLock& classLock() {
    static RecursiveLock lock(typeid(T).name());
    return lock;
}

// The shared instance of class T, created on first use under T's class lock
// and released on demand (a "restart" in tests, or the platform's free call).
// A released instance is destroyed outside the lock, so its destructor may
// take locks of its own.
template <class T>
class SharedInstance {
public:
    template <class Make>
    static std::shared_ptr<T> get(Make make) {
        std::lock_guard guard(classLock<T>());
        auto& held = slot();
        if (!held) held = make();
        return held;
    }
    // The instance when there is one; never creates it.
    static std::shared_ptr<T> current() {
        std::lock_guard guard(classLock<T>());
        return slot();
    }
    static void release() {
        std::shared_ptr<T> released;
        std::lock_guard guard(classLock<T>());
        released = std::move(slot());
        // `released` outlives `guard`: the destructor runs unlocked.
    }

private:
    static std::shared_ptr<T>& slot() {
        static std::shared_ptr<T> instance;
        return instance;
    }
};

}  // namespace rt
