#include "kernel/apiscope.h"

namespace pm {

namespace detail {
void (*onOutermostExit)() = nullptr;
thread_local volatile int suspendPending = 0;
} // namespace detail

namespace {
thread_local int apiDepth = 0;
}

ApiScope::ApiScope() noexcept {
    ++apiDepth;
}

ApiScope::~ApiScope() {
    if (--apiDepth == 0 && detail::suspendPending && detail::onOutermostExit)
        detail::onOutermostExit();
}

bool ApiScope::Inside() noexcept {
    return apiDepth > 0;
}

} // namespace pm
