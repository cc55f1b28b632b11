// Where the edit window's Ctrl+wheel goes: the shell receives the turns and
// the layer that runs commands sits above it.
#pragma once

namespace lumaret {

class ZoomRequests {
public:
    virtual ~ZoomRequests() = default;
    // Zooms in by `steps` (out when negative).
    virtual void zoom_by(int steps) = 0;
};

}  // namespace lumaret
