#include "platform/win32/win32_clipboard.h"

#include <cstring>

namespace lumaret::win32 {
namespace {

// A movable global block holding `bytes`; given to the clipboard, which then owns it.
bool set_block(UINT format, const void* data, std::size_t bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return false;
    void* memory = GlobalLock(block);
    if (memory == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(memory, data, bytes);
    GlobalUnlock(block);
    if (SetClipboardData(format, block) == nullptr) {
        GlobalFree(block);
        return false;
    }
    return true;
}

}  // namespace

void Win32Clipboard::register_private_format() { private_format_ = RegisterClipboardFormatW(L"LUMARET"); }

bool Win32Clipboard::open() { return OpenClipboard(owner_) != 0; }
void Win32Clipboard::close() { CloseClipboard(); }
void Win32Clipboard::empty() { EmptyClipboard(); }

bool Win32Clipboard::set_unicode_text(const WideString& text) {
    return set_block(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

bool Win32Clipboard::set_private_block(const std::vector<std::uint8_t>& block) {
    return private_format_ != 0 && set_block(private_format_, block.data(), block.size());
}

std::optional<std::vector<std::uint8_t>> Win32Clipboard::private_block() {
    if (private_format_ == 0) return std::nullopt;
    HANDLE data = GetClipboardData(private_format_);
    if (data == nullptr) return std::nullopt;
    const auto* memory = static_cast<const std::uint8_t*>(GlobalLock(data));
    if (memory == nullptr) return std::nullopt;
    std::vector<std::uint8_t> block(memory, memory + GlobalSize(data));
    GlobalUnlock(data);
    return block;
}

std::optional<WideString> Win32Clipboard::unicode_text() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return std::nullopt;
    const auto* memory = static_cast<const char16_t*>(GlobalLock(data));
    if (memory == nullptr) return std::nullopt;
    // Another program's block need not end with a NUL: stop at its size.
    const std::size_t units = GlobalSize(data) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < units && memory[length] != 0) ++length;
    WideString text(memory, length);
    GlobalUnlock(data);
    return text;
}

bool Win32Clipboard::offers_text() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) ||
           (private_format_ != 0 && IsClipboardFormatAvailable(private_format_));
}

}  // namespace lumaret::win32
