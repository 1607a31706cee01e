// The locking rule of pm, checked by Clang's thread-safety analysis where
// the build turns it on (PM_THREAD_SAFETY): state shared between threads is
// declared PM_GUARDED_BY its mutex, and a pm::Mutex is held through a
// pm::MutexLock. Fields used by one thread only (a queue's own thread) say
// so where they are declared. Under other compilers the marks are empty.
//
// Process-wide state that a thread may still use while the process ends is
// made with new and never destroyed, as the kernel's tables are:
//   std::map<K, V>& table PM_GUARDED_BY(tableMutex) = *new std::map<K, V>;
#pragma once

#include <mutex>

#if defined(__clang__)
#define PM_TSA(x) __attribute__((x))
#else
#define PM_TSA(x)
#endif

#define PM_CAPABILITY(x) PM_TSA(capability(x))
#define PM_SCOPED_CAPABILITY PM_TSA(scoped_lockable)
#define PM_GUARDED_BY(x) PM_TSA(guarded_by(x))
#define PM_PT_GUARDED_BY(x) PM_TSA(pt_guarded_by(x))
#define PM_REQUIRES(...) PM_TSA(requires_capability(__VA_ARGS__))
#define PM_EXCLUDES(...) PM_TSA(locks_excluded(__VA_ARGS__))
#define PM_ACQUIRE(...) PM_TSA(acquire_capability(__VA_ARGS__))
#define PM_RELEASE(...) PM_TSA(release_capability(__VA_ARGS__))
#define PM_RETURN_CAPABILITY(x) PM_TSA(lock_returned(x))
#define PM_NO_THREAD_SAFETY_ANALYSIS PM_TSA(no_thread_safety_analysis)

namespace pm {

// A std::mutex the analysis knows as a capability.
class PM_CAPABILITY("mutex") Mutex {
  public:
    void lock() PM_ACQUIRE() { m_.lock(); }
    void unlock() PM_RELEASE() { m_.unlock(); }
    // For a condition variable's wait, which unlocks and locks again.
    std::mutex& native() { return m_; }

  private:
    std::mutex m_;
};

class PM_SCOPED_CAPABILITY MutexLock {
  public:
    explicit MutexLock(Mutex& m) PM_ACQUIRE(m) : m_(m) { m_.lock(); }
    ~MutexLock() PM_RELEASE() { m_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    Mutex& m_;
};

} // namespace pm
