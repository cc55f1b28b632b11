// Owners for Win32 handles, each releasing its handle the one right way.
#pragma once

#include <windows.h>

#include <utility>

namespace lumaret::win32 {

template <typename Handle, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // For a call that takes the handle over (SetClipboardData, a popup
    // appended to a menu): the owner forgets it without closing it.
    Handle release() { return std::exchange(handle_, Handle{}); }
    void reset(Handle handle = Handle{}) {
        if (handle_ != Handle{}) Traits::close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_{};
};

struct MemoryDcTraits {
    static void close(HDC dc) { DeleteDC(dc); }
};
struct GdiObjectTraits {
    static void close(HGDIOBJ object) { DeleteObject(object); }
};
struct ModuleTraits {
    static void close(HMODULE module) { FreeLibrary(module); }
};
struct RegistryKeyTraits {
    static void close(HKEY key) { RegCloseKey(key); }
};
struct MenuTraits {
    static void close(HMENU menu) { DestroyMenu(menu); }
};
struct GlobalMemoryTraits {
    static void close(HGLOBAL block) { GlobalFree(block); }
};

using MemoryDc = UniqueHandle<HDC, MemoryDcTraits>;
using GdiObject = UniqueHandle<HGDIOBJ, GdiObjectTraits>;
using Module = UniqueHandle<HMODULE, ModuleTraits>;
using RegistryKey = UniqueHandle<HKEY, RegistryKeyTraits>;
// A menu not (yet) attached to a window or to another menu, which would then
// destroy it with themselves.
using Menu = UniqueHandle<HMENU, MenuTraits>;
using GlobalMemory = UniqueHandle<HGLOBAL, GlobalMemoryTraits>;

// A window's device context, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint .. EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    HDC dc_;
    PAINTSTRUCT paint_{};
};

// The clipboard held open by this thread for one scope.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    // False when another program holds the clipboard.
    bool is_open() const { return open_; }

private:
    bool open_;
};

// GlobalLock .. GlobalUnlock of a movable block; data() is null when the
// block could not be locked (a discarded or foreign block).
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL block) : block_(block), data_(block != nullptr ? GlobalLock(block) : nullptr) {}
    ~LockedGlobal() {
        if (data_ != nullptr) GlobalUnlock(block_);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    void* data() const { return data_; }

private:
    HGLOBAL block_;
    void* data_;
};

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace lumaret::win32
