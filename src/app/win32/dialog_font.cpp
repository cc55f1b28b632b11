#include "app/win32/dialog_font.h"

#include <utility>

#include "dialogs/win32/modal_dialog.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// WM_SETFONT arrives before WM_INITDIALOG, so before the dialog could be
// handed a pointer; the one probe of a run reports here.
std::optional<LOGFONTW> probed_font;

INT_PTR probe_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM);

INT_PTR CALLBACK probe_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return probe_messages(window, message, wparam, lparam); });
}

INT_PTR probe_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_SETFONT) {
        LOGFONTW font{};
        if (GetObjectW(reinterpret_cast<HFONT>(wparam), sizeof font, &font) != 0) probed_font = font;
        EndDialog(dialog, 0);
    }
    return 0;
}

}  // namespace

std::optional<LOGFONTW> probe_dialog_font(HINSTANCE instance, const DpiFunctions& dpi) {
    // The shared template with styles of its own: never shown, never active.
    const GlobalMemory block =
        allocate_dialog_template(WS_EX_NOACTIVATE, WS_POPUP | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    const LockedGlobal dialog_template(block.get());
    if (dialog_template.data() == nullptr) return std::nullopt;
    probed_font.reset();
    // A per-monitor aware dialog gets its font for the DPI of the display it
    // opens on, which after a scale change without signing out is not the
    // system's; a system aware one gets it for the system's DPI.
    const DPI_AWARENESS_CONTEXT previous =
        dpi.set_thread_dpi_awareness_context != nullptr
            ? dpi.set_thread_dpi_awareness_context(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE)
            : nullptr;
    DialogBoxIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(dialog_template.data()), nullptr, probe_procedure,
                            0);
    if (previous != nullptr) dpi.set_thread_dpi_awareness_context(previous);
    return std::exchange(probed_font, std::nullopt);
}

}  // namespace lumaret::win32
