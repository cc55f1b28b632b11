// Registering the program with the shell for the user alone, which needs no
// administrator: as the handler of an extension and as a context-menu entry
// for every file. The registry is the only state. Entries that an earlier
// elevated run left for the whole machine are removed where the user may.
#pragma once

#include <optional>
#include <utility>

#include "platform/classes_registry.h"
#include "platform/types.h"

namespace lumaret {

class ShellIntegration {
public:
    ShellIntegration(ClassesRegistry& registry, WideString executable_path)
        : registry_(registry), executable_path_(std::move(executable_path)) {}

    // Both checks read the view the shell reads and compare exactly.
    // True when the entry runs this executable.
    bool is_context_menu_registered();
    // True when the extension names this program's ProgID and that ProgID
    // opens files with this executable.
    bool is_extension_associated(const WideString& extension);

    // Each change stops at the first write or delete that fails and answers
    // its error code, in an order that never leaves an extension naming a
    // ProgID that is missing.
    ErrorCode register_context_menu();
    ErrorCode unregister_context_menu();
    // Makes the program the extension's handler and lists it in "Open with",
    // keeping the handler it had before for `unassociate_extension`; when it
    // was associated already, that is the handler from before the first time.
    ErrorCode associate_extension(const WideString& extension, const WideString& description);
    // Gives the extension back to the handler it had before and removes the
    // ProgID, leaving the user's classes as they were before the first
    // association: the keys and values it created go, and the handler is
    // written back only where the user had one of their own, so that no copy
    // of the machine's hides a later change of it.
    ErrorCode unassociate_extension(const WideString& extension);

    // Once after a set of changes, so that Explorer shows them.
    void notify_associations_changed() { registry_.notify_associations_changed(); }

private:
    ErrorCode remove_association(ClassesRoot root, const WideString& extension);
    WideString state_before(const WideString& extension);
    std::optional<WideString> recorded_state(ClassesRoot root, const WideString& extension,
                                             const std::optional<WideString>& backup);
    WideString previous_handler(const WideString& extension);

    ClassesRegistry& registry_;
    WideString executable_path_;
};

}  // namespace lumaret
