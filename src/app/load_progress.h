// What a long load shows while it runs, and how the user stops it: the share
// of the file read so far, and Escape cancels the load. While it lives,
// `loading` is set.
#pragma once

#include <cstdint>

#include "app/busy_status.h"
#include "document/loader.h"

namespace lumaret {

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
    BusyStatus status_;
};

}  // namespace lumaret
