// Marks a thread as running inside pm. DosSuspendThread never stops a thread
// inside pm (it may hold a lock or be half way through a change of shared
// state); a suspension requested meanwhile takes effect when the thread
// leaves its outermost scope. Every public entry point that takes a lock,
// allocates or waits opens one: `pm::ApiScope scope;`.
#pragma once

namespace pm {

class ApiScope {
  public:
    ApiScope() noexcept;
    ~ApiScope();
    ApiScope(const ApiScope&) = delete;
    ApiScope& operator=(const ApiScope&) = delete;

    // True while the calling thread is inside at least one scope.
    static bool Inside() noexcept;
};

namespace detail {
// Called when a thread leaves its outermost scope with a suspension pending;
// installed by the thread services.
extern void (*onOutermostExit)();
// Set by the thread services when a suspension request arrived inside pm.
extern thread_local volatile int suspendPending;
} // namespace detail

} // namespace pm
