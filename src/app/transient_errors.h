// Virus scanners, indexers and sync tools open a freshly written file for a
// moment; until they let go, Windows refuses to create, replace or move it.
#pragma once

#include <functional>

#include "platform/clock.h"
#include "platform/types.h"

namespace lumaret {

// Access denied (5), sharing and lock violations (32, 33) and a replaced file
// that could not be removed yet (1175).
bool is_transient(ErrorCode error);

// Runs `step` and runs it again while it fails with a transient code: at most
// 10 times more, about 50 ms apart, and never past a second in all. Returns
// the last code.
ErrorCode retry_transient(Clock& clock, const std::function<ErrorCode()>& step);

}  // namespace lumaret
