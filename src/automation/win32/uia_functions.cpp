/*
 * Fills a table of UI Automation entry points by exported name and returns it by value, so that a
 * caller can test a member before calling through it.
 */
#include "automation/win32/uia_functions.h"

#include "platform/win32/system_libraries.h"

namespace lumaret::win32 {

UiaFunctions find_uia_functions(HMODULE library) {
    UiaFunctions functions;
    look_up(library, "UiaReturnRawElementProvider", functions.return_raw_element_provider);
    look_up(library, "UiaHostProviderFromHwnd", functions.host_provider_from_hwnd);
    look_up(library, "UiaRaiseAutomationEvent", functions.raise_automation_event);
    // While this one is null, listening() answers false without calling anything.
    look_up(library, "UiaClientsAreListening", functions.clients_are_listening);
    look_up(library, "UiaDisconnectProvider", functions.disconnect_provider);
    look_up(library, "UiaDisconnectAllProviders", functions.disconnect_all_providers);
    look_up(library, "UiaGetReservedNotSupportedValue", functions.get_reserved_not_supported_value);
    return functions;
}

}  // namespace lumaret::win32
