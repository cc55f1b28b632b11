// The system's own list of recent documents (the taskbar's Jump List on
// Windows), told of each file the program opens or saves.
#pragma once

#include "platform/types.h"

namespace lumaret {

class RecentDocumentsPort {
public:
    virtual ~RecentDocumentsPort() = default;
    // Adds an existing file, named by its full path; the system answers
    // nothing, and a system that keeps no such list ignores it.
    virtual void add_recent_document(const WideString& path) = 0;
};

}  // namespace lumaret
