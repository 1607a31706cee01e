// Marks a thread as running inside pm. DosSuspendThread never stops a thread
// inside pm (it may hold a lock or be half way through a change of shared
// state); a suspension requested meanwhile takes effect when the thread
// leaves its outermost scope. Every public entry point that takes a lock,
// allocates or waits opens one: `pm::ApiScope scope;`.
//
// No exception crosses the API: every entry point is a function-try-block
// whose handler is PM_API_CATCH (the entry point returns its failure value
// and the thread's last error is set) or PM_API_CATCH_CODE (for entry
// points that return an error code):
//
//   BOOL WinSomething(HWND hwnd) try {
//       pm::ApiScope scope;
//       ...
//   } PM_API_CATCH(FALSE)
#pragma once

#include <cstdint>
#include <cxxabi.h>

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

// Called in the handler of an entry point: the error code of the exception
// being handled (ERROR_NOT_ENOUGH_MEMORY for an allocation that failed or a
// size beyond what a container holds, ERROR_GEN_FAILURE for anything else),
// which also becomes the thread's last error.
uint16_t FailedCall() noexcept;

// The error of the calling thread's last failed call (WinGetLastError).
void SetLastCallError(uint32_t code) noexcept;
uint32_t LastCallError() noexcept;

namespace detail {
// Called when a thread leaves its outermost scope with a suspension pending;
// installed by the thread services.
extern void (*onOutermostExit)();
// Set by the thread services when a suspension request arrived inside pm.
extern thread_local volatile int suspendPending;
} // namespace detail

} // namespace pm

// The thread's own unwinding at its end passes through unchanged.
#define PM_API_CATCH(failure)                                                                      \
    catch (abi::__forced_unwind&) {                                                                \
        throw;                                                                                     \
    }                                                                                              \
    catch (...) {                                                                                  \
        ::pm::FailedCall();                                                                        \
        return failure;                                                                            \
    }

#define PM_API_CATCH_CODE                                                                          \
    catch (abi::__forced_unwind&) {                                                                \
        throw;                                                                                     \
    }                                                                                              \
    catch (...) {                                                                                  \
        return ::pm::FailedCall();                                                                 \
    }
