#include "platform/win32/long_paths.h"

#include <vector>

namespace lumaret::win32 {
namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// "." or ".." as a whole component, or a forward slash anywhere: what only
// the normal form resolves.
bool needs_normalising(const WideString& path) {
    if (path.find(u'/') != WideString::npos) return true;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find(u'\\', start);
        if (end == WideString::npos) end = path.size();
        const WideString part = path.substr(start, end - start);
        if (part == u"." || part == u"..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

WideString system_path(const WideString& path) {
    if (path.size() < MAX_PATH || needs_normalising(path)) return path;
    const bool drive = path.size() >= 3 && path[1] == u':' && is_separator(path[2]);
    const bool unc = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\' && path[2] != u'?' && path[2] != u'.';
    if (drive) return u"\\\\?\\" + path;
    if (unc) return u"\\\\?\\UNC\\" + path.substr(2);
    return path;
}

// The call cuts the path to fit and returns the buffer's size (with
// ERROR_INSUFFICIENT_BUFFER) when it did, so the buffer grows until the path
// fits; a long path is at most 32767 characters.
WideString module_path(HMODULE module) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return WideString(reinterpret_cast<const char16_t*>(path.data()), length);
        if (path.size() > 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace lumaret::win32
