#include "app/win32/dialog_font.h"

#include <cstring>
#include <utility>

namespace lumaret::win32 {
namespace {

constexpr SIZE_T probe_template_bytes = 104;

void put_word(BYTE* block, std::size_t at, WORD value) { std::memcpy(block + at, &value, sizeof value); }
void put_dword(BYTE* block, std::size_t at, DWORD value) { std::memcpy(block + at, &value, sizeof value); }

// An extended dialog template with no controls, no menu, the default class,
// an empty title and the 8-point "MS Shell Dlg" font; never shown.
HGLOBAL build_probe_template() {
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, probe_template_bytes);
    if (block == nullptr) return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    put_word(bytes, 0, 1);           // version
    put_word(bytes, 2, 0xFFFF);      // extended template
    put_dword(bytes, 8, WS_EX_NOACTIVATE);
    put_dword(bytes, 12, WS_POPUP | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    put_word(bytes, 32, 8);          // point size
    put_word(bytes, 34, FW_NORMAL);  // weight; italic and character set stay 0
    const wchar_t typeface[] = L"MS Shell Dlg";
    std::memcpy(bytes + 38, typeface, sizeof typeface);
    GlobalUnlock(block);
    return block;
}

// WM_SETFONT arrives before WM_INITDIALOG, so before the dialog could be
// handed a pointer; the one probe of a run reports here.
HFONT probed_font = nullptr;

INT_PTR CALLBACK probe_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_SETFONT) {
        LOGFONTW font{};
        if (GetObjectW(reinterpret_cast<HFONT>(wparam), sizeof font, &font) != 0) {
            probed_font = CreateFontIndirectW(&font);
        }
        EndDialog(dialog, 0);
    }
    return 0;
}

}  // namespace

HFONT probe_dialog_font(HINSTANCE instance) {
    HGLOBAL block = build_probe_template();
    if (block == nullptr) return nullptr;
    probed_font = nullptr;
    const auto* dialog_template = static_cast<const DLGTEMPLATE*>(GlobalLock(block));
    DialogBoxIndirectParamW(instance, dialog_template, nullptr, probe_procedure, 0);
    GlobalUnlock(block);
    GlobalFree(block);
    return std::exchange(probed_font, nullptr);
}

}  // namespace lumaret::win32
