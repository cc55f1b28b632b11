/*
 * Shows a long task's progress as a percentage and puts the usual status text back at the end. The
 * task asks due() as it goes and calls show() when the answer is true; the destructor does the
 * restoring.
 */
#include "app/busy_status.h"

#include <algorithm>

#include "app/editor.h"
#include "common/text.h"
#include "editing/macro.h"

namespace lumaret {
namespace {

constexpr std::uint64_t quiet_ms = 300;
constexpr std::uint64_t update_ms = 100;

}  // namespace

BusyStatus::BusyStatus(Editor& editor, WideString label)
    : editor_(editor), label_(std::move(label)), next_look_(editor.platform.clock.milliseconds() + quiet_ms) {}

BusyStatus::~BusyStatus() {
    // A task that ended before its first show() never touched the status bar, so there is nothing
    // to restore.
    if (shown_) editor_.platform.window.set_status_text(status_message, status_message_text(editor_));
}

bool BusyStatus::due() {
    const std::uint64_t now = editor_.platform.clock.milliseconds();
    if (now < next_look_) return false;
    // Counted from now, not from the time that was missed, so a slow piece is not followed by a
    // burst of updates.
    next_look_ = now + update_ms;
    return true;
}

void BusyStatus::show(std::uint64_t done, std::uint64_t total) {
    // A total of 0 counts as finished, which also avoids dividing by zero; 7 of 5 is capped at
    // 100.
    const std::uint64_t percent = total == 0 ? 100 : std::min<std::uint64_t>(done * 100 / total, 100);
    editor_.platform.window.show_busy_status(status_message,
                                             label_ + decimal_text(static_cast<std::int32_t>(percent)) + u"%");
    shown_ = true;
}

}  // namespace lumaret
