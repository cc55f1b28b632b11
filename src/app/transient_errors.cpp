#include "app/transient_errors.h"

namespace lumaret {
namespace {

constexpr int max_retries = 10;
constexpr std::uint32_t retry_pause_ms = 50;
constexpr std::uint64_t retry_budget_ms = 1000;

}  // namespace

bool is_transient(ErrorCode error) { return error == 5 || error == 32 || error == 33 || error == 1175; }

ErrorCode retry_transient(Clock& clock, const std::function<ErrorCode()>& step) {
    const std::uint64_t start = clock.milliseconds();
    ErrorCode error = step();
    for (int retry = 0; retry < max_retries && is_transient(error); ++retry) {
        // A step that is slow by itself (a share far away) must not stretch
        // the wait past what a user takes for a short pause.
        if (clock.milliseconds() - start + retry_pause_ms >= retry_budget_ms) break;
        clock.pause(retry_pause_ms);
        error = step();
    }
    return error;
}

}  // namespace lumaret
