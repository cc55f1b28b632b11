// How far a long task of the window's thread has come, in part 0 of the
// status bar: from 0.3 s on, at most ten times a second, with part 0's own
// text back when the task ends.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

class Editor;

class BusyStatus {
public:
    // `label` leads the share, as in "Loading... 40%".
    BusyStatus(Editor& editor, WideString label);
    ~BusyStatus();
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

    // Whether the share is due to be shown; it reads the clock, which costs
    // next to nothing, so a task may ask at every piece.
    bool due();
    void show(std::uint64_t done, std::uint64_t total);

private:
    Editor& editor_;
    WideString label_;
    std::uint64_t next_look_;  // on the clock's milliseconds
    bool shown_ = false;
};

}  // namespace lumaret
