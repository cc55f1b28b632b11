#include "platform/win32/win32_recent_documents.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/win32/wide.h"

namespace lumaret::win32 {

// SHAddToRecentDocs returns nothing and reports no failure; a null or empty
// name would clear the user's whole list, so none is ever passed. The Jump
// List shows only the types the program is registered to open.
void Win32RecentDocuments::add_recent_document(const WideString& path) {
    if (path.empty()) return;
    SHAddToRecentDocs(SHARD_PATHW, wide_ptr(path));
}

}  // namespace lumaret::win32
