#include "app/load_progress.h"

#include "app/editor.h"
#include "common/text.h"
#include "editing/macro.h"

namespace lumaret {
namespace {

constexpr std::uint64_t quiet_ms = 300;
constexpr std::uint64_t update_ms = 100;

}  // namespace

LoadProgress::LoadProgress(Editor& editor)
    : editor_(editor), next_look_(editor.platform.clock.milliseconds() + quiet_ms) {
    editor.flags.loading = true;
}

LoadProgress::~LoadProgress() {
    editor_.flags.loading = false;
    if (shown_) editor_.platform.window.set_status_text(status_message, recording_status_text(editor_));
}

// The clock is read at every piece, as it costs next to nothing; the message
// queue only at each update, as a look there costs a trip to the system.
bool LoadProgress::keep_loading(std::uint64_t bytes_read, std::uint64_t file_size) {
    const std::uint64_t now = editor_.platform.clock.milliseconds();
    if (now < next_look_) return true;
    next_look_ = now + update_ms;
    WindowPort& window = editor_.platform.window;
    if (window.cancel_requested_while_busy()) return false;
    const std::uint64_t percent = file_size == 0 ? 100 : bytes_read * 100 / file_size;
    window.show_busy_status(status_message, u"Loading... " + decimal_text(static_cast<std::int32_t>(percent)) + u"%");
    shown_ = true;
    return true;
}

}  // namespace lumaret
