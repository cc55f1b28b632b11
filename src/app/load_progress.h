// What a long load shows while it runs, and how the user stops it. From 0.3 s
// on, part 0 of the status bar gives the share of the file read so far, at
// most ten times a second, and Escape cancels the load; part 0 gets its own
// text back when the load ends. While it lives, `loading` is set.
#pragma once

#include <cstdint>

#include "document/loader.h"

namespace lumaret {

class Editor;

class LoadProgress final : public ReadProgress {
public:
    explicit LoadProgress(Editor& editor);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // False when the user asked to cancel.
    bool keep_loading(std::uint64_t bytes_read, std::uint64_t file_size) override;

private:
    Editor& editor_;
    std::uint64_t next_look_;  // on the clock's milliseconds
    bool shown_ = false;
};

}  // namespace lumaret
