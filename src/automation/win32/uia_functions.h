// UI Automation's provider calls, from uiautomationcore.dll in the system
// folder, looked up at run time: the import library is not part of the
// toolchain, and a system without the DLL simply has no screen reader support.
#pragma once

#include <windows.h>

#include <uiautomationcore.h>

namespace lumaret::win32 {

struct UiaFunctions {
    LRESULT(WINAPI* return_raw_element_provider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* host_provider_from_hwnd)(HWND, IRawElementProviderSimple**) = nullptr;
    HRESULT(WINAPI* raise_automation_event)(IRawElementProviderSimple*, int) = nullptr;
    BOOL(WINAPI* clients_are_listening)() = nullptr;
    HRESULT(WINAPI* disconnect_provider)(IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* disconnect_all_providers)() = nullptr;
    HRESULT(WINAPI* get_reserved_not_supported_value)(IUnknown**) = nullptr;

    // Whether a provider can be handed out at all.
    bool usable() const { return return_raw_element_provider != nullptr; }
    bool listening() const { return clients_are_listening != nullptr && clients_are_listening(); }
};

// Looks the calls up in `library`, the loaded uiautomationcore.dll; each is
// null where the system lacks it. The library must stay loaded for the life
// of the process: clients keep calling into providers it handed out, and
// programs that freed it crashed inside it.
UiaFunctions find_uia_functions(HMODULE library);

}  // namespace lumaret::win32
