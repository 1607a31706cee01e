#include "kernel/apiscope.h"

#include "pm/bseerr.h"

#include <new>
#include <stdexcept>

namespace pm {

namespace detail {
void (*onOutermostExit)() = nullptr;
thread_local volatile int suspendPending = 0;
} // namespace detail

namespace {
thread_local int apiDepth = 0;
thread_local uint32_t lastError = 0;
} // namespace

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

uint16_t FailedCall() noexcept {
    uint16_t code = ERROR_GEN_FAILURE;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        code = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::length_error&) {
        code = ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
    }
    lastError = code;
    return code;
}

void SetLastCallError(uint32_t code) noexcept {
    lastError = code;
}

uint32_t LastCallError() noexcept {
    return lastError;
}

} // namespace pm
