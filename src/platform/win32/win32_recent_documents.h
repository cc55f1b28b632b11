// The shell's recent documents, which the taskbar's Jump List shows.
#pragma once

#include "platform/recent_documents_port.h"

namespace lumaret::win32 {

class Win32RecentDocuments final : public RecentDocumentsPort {
public:
    void add_recent_document(const WideString& path) override;
};

}  // namespace lumaret::win32
