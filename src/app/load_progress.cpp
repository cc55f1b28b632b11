#include "app/load_progress.h"

#include "app/editor.h"

namespace lumaret {

LoadProgress::LoadProgress(Editor& editor) : editor_(editor), status_(editor, u"Loading... ") {
    editor.flags.loading = true;
}

LoadProgress::~LoadProgress() { editor_.flags.loading = false; }

// The message queue is looked at only at each update, as a look there costs
// a trip to the system.
bool LoadProgress::keep_loading(std::uint64_t bytes_read, std::uint64_t file_size) {
    if (!status_.due()) return true;
    if (editor_.platform.window.cancel_requested_while_busy()) return false;
    status_.show(bytes_read, file_size);
    return true;
}

}  // namespace lumaret
