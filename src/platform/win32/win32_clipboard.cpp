#include "platform/win32/win32_clipboard.h"

#include <cstring>

namespace lumaret::win32 {
namespace {

// Clipboard history, remote desktop, password managers and office programs
// hold the clipboard for a moment after each change, some for a few hundred
// milliseconds; half a second of retries outlasts most of them and is as long
// as a command may freeze the window before it says the clipboard is busy.
constexpr ULONGLONG open_deadline_ms = 500;
constexpr DWORD pause_between_opens_ms = 10;

// A movable global block holding `bytes`. The clipboard owns it once
// SetClipboardData takes it; on any failure before that it is freed here.
bool set_block(UINT format, const void* data, std::size_t bytes) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) return false;
    {
        const LockedGlobal locked(block.get());
        if (locked.data() == nullptr) return false;
        std::memcpy(locked.data(), data, bytes);
    }
    if (SetClipboardData(format, block.get()) == nullptr) return false;
    block.release();
    return true;
}

}  // namespace

// RegisterClipboardFormatW returns 0 on failure: that format is then left
// out, as a block the system cannot take is.
void Win32Clipboard::register_private_format() {
    private_format_ = RegisterClipboardFormatW(L"LUMARET");
    block_format_ = RegisterClipboardFormatW(L"LUMARET_BLOCK");
}

// OpenClipboard fails while another window has the clipboard open and
// Windows queues no one: the way is to try again, here until the deadline,
// counted from the first try so that slow failing calls count too.
bool Win32Clipboard::open() {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        opened_.emplace(owner_);
        if (opened_->is_open()) return true;
        opened_.reset();
        if (GetTickCount64() - start >= open_deadline_ms) return false;
        Sleep(pause_between_opens_ms);
    }
}

void Win32Clipboard::close() { opened_.reset(); }
void Win32Clipboard::empty() { EmptyClipboard(); }

bool Win32Clipboard::set_unicode_text(const WideString& text) {
    return set_block(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

bool Win32Clipboard::set_private_block(const std::vector<std::uint8_t>& block) {
    return private_format_ != 0 && set_block(private_format_, block.data(), block.size());
}

bool Win32Clipboard::set_column_block(const std::vector<std::uint8_t>& block) {
    return block_format_ != 0 && set_block(block_format_, block.data(), block.size());
}

namespace {

// The clipboard keeps the blocks it hands out: they are locked, never freed.
std::optional<std::vector<std::uint8_t>> read_block(UINT format) {
    if (format == 0) return std::nullopt;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) return std::nullopt;
    const LockedGlobal locked(data);
    const auto* memory = static_cast<const std::uint8_t*>(locked.data());
    if (memory == nullptr) return std::nullopt;
    return std::vector<std::uint8_t>(memory, memory + GlobalSize(data));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Win32Clipboard::private_block() { return read_block(private_format_); }
std::optional<std::vector<std::uint8_t>> Win32Clipboard::column_block() { return read_block(block_format_); }

std::optional<WideString> Win32Clipboard::unicode_text() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return std::nullopt;
    const LockedGlobal locked(data);
    const auto* memory = static_cast<const char16_t*>(locked.data());
    if (memory == nullptr) return std::nullopt;
    // Another program's block need not end with a NUL: stop at its size.
    const std::size_t units = GlobalSize(data) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < units && memory[length] != 0) ++length;
    return WideString(memory, length);
}

bool Win32Clipboard::offers_text() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) ||
           (private_format_ != 0 && IsClipboardFormatAvailable(private_format_));
}

}  // namespace lumaret::win32
