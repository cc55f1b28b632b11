// The program's load configuration. The loader of Windows 10 1607 and later
// reads DependentLoadFlags from it to search the program's static imports in
// System32 only, before any line of the program runs, so that a DLL of such
// a name lying beside it, as in a downloads folder, is never loaded. The
// linker has no option for the field, but fills in the image's load
// configuration directory when a symbol of this name exists.
#include <windows.h>

#include <cstddef>

namespace {

// The x64 layout as far as the safe exception handler table, spelled out
// because older headers call DependentLoadFlags "Reserved1". Older loaders
// read only the fields they know; a structure of this size (that of
// programs built for Windows 7) is accepted by every 64-bit Windows.
struct LoadConfiguration {
    DWORD size = 0;
    DWORD time_date_stamp = 0;
    WORD major_version = 0;
    WORD minor_version = 0;
    DWORD global_flags_clear = 0;
    DWORD global_flags_set = 0;
    DWORD critical_section_default_timeout = 0;
    ULONGLONG decommit_free_block_threshold = 0;
    ULONGLONG decommit_total_free_threshold = 0;
    ULONGLONG lock_prefix_table = 0;
    ULONGLONG maximum_allocation_size = 0;
    ULONGLONG virtual_memory_threshold = 0;
    ULONGLONG process_affinity_mask = 0;
    DWORD process_heap_flags = 0;
    WORD csd_version = 0;
    WORD dependent_load_flags = 0;
    ULONGLONG edit_list = 0;
    ULONGLONG security_cookie = 0;
    ULONGLONG se_handler_table = 0;
    ULONGLONG se_handler_count = 0;
};

static_assert(offsetof(LoadConfiguration, dependent_load_flags) == 0x4E);
static_assert(sizeof(LoadConfiguration) == 0x70);

}  // namespace

// Read by the loader only, so nothing in the program refers to it; `used`
// keeps the compiler from dropping it.
extern "C" __attribute__((used)) const LoadConfiguration _load_config_used = {
    .size = sizeof(LoadConfiguration),
    .dependent_load_flags = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
