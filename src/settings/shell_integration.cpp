#include "settings/shell_integration.h"

#include "settings/shell_entries.h"

namespace lumaret {
namespace {

constexpr char16_t default_value[] = u"";

WideString open_with_key(const WideString& extension) { return extension + u"\\OpenWithProgids"; }

}  // namespace

bool ShellIntegration::is_context_menu_registered() {
    return registry_.read_string(ClassesRoot::merged, context_menu_command_key, default_value) ==
           open_command(executable_path_);
}

bool ShellIntegration::is_extension_associated(const WideString& extension) {
    const bool named = registry_.read_string(ClassesRoot::merged, extension, default_value) == prog_id(extension);
    const bool opens = registry_.read_string(ClassesRoot::merged, prog_id_command_key(extension), default_value) ==
                       open_command(executable_path_);
    return named && opens;
}

ErrorCode ShellIntegration::register_context_menu() {
    if (const ErrorCode error = unregister_context_menu()) return error;
    return registry_.write_string(ClassesRoot::user, context_menu_command_key, default_value,
                                  open_command(executable_path_));
}

ErrorCode ShellIntegration::unregister_context_menu() {
    if (const ErrorCode error = registry_.delete_tree(ClassesRoot::user, context_menu_key)) return error;
    // The machine's entry goes where the user may delete it; elsewhere it stays.
    registry_.delete_tree(ClassesRoot::machine, context_menu_key);
    return error_code::success;
}

ErrorCode ShellIntegration::associate_extension(const WideString& extension, const WideString& description) {
    if (const ErrorCode error = unassociate_extension(extension)) return error;
    const WideString id = prog_id(extension);
    // The ProgID is complete before the extension names it.
    const struct {
        WideString key;
        WideString text;
    } prog_id_values[] = {
        {prog_id_icon_key(extension), default_icon(executable_path_)},
        {id, description},
        {prog_id_command_key(extension), open_command(executable_path_)},
    };
    for (const auto& [key, text] : prog_id_values) {
        if (const ErrorCode error = registry_.write_string(ClassesRoot::user, key, default_value, text)) return error;
    }
    // The association undone above gave back the earlier handler, so this
    // is the handler from before the first association.
    const WideString previous = previous_handler(extension);
    if (const ErrorCode error = registry_.write_string(ClassesRoot::user, extension, backup_value_name, previous)) {
        return error;
    }
    if (const ErrorCode error = registry_.write_string(ClassesRoot::user, extension, default_value, id)) return error;
    return registry_.write_string(ClassesRoot::user, open_with_key(extension), id, u"");
}

ErrorCode ShellIntegration::unassociate_extension(const WideString& extension) {
    if (const ErrorCode error = remove_association(ClassesRoot::user, extension)) return error;
    // The machine's association goes where the user may remove it; elsewhere
    // a handler of the user's own hides it.
    if (!remove_association(ClassesRoot::machine, extension)) return error_code::success;
    if (registry_.read_string(ClassesRoot::merged, extension, default_value) != prog_id(extension)) {
        return error_code::success;
    }
    return registry_.write_string(ClassesRoot::user, extension, default_value, previous_handler(extension));
}

// The extension's handler goes back before the ProgID goes, so that a failure
// on the way leaves the extension naming a ProgID that is still there.
ErrorCode ShellIntegration::remove_association(ClassesRoot root, const WideString& extension) {
    const WideString id = prog_id(extension);
    auto backup = registry_.read_string(root, extension, backup_value_name);
    if (!backup && registry_.read_string(root, extension, default_value) == id) backup = u"";
    if (backup) {
        if (const ErrorCode error = registry_.write_string(root, extension, default_value, *backup)) return error;
        if (const ErrorCode error = registry_.delete_value(root, extension, backup_value_name)) return error;
    }
    if (const ErrorCode error = registry_.delete_value(root, open_with_key(extension), id)) return error;
    return registry_.delete_tree(root, id);
}

// What the shell now finds as the extension's handler. An elevated run's
// association that could not be removed is not kept as one: the handler it
// saved is.
WideString ShellIntegration::previous_handler(const WideString& extension) {
    const WideString handler = registry_.read_string(ClassesRoot::merged, extension, default_value).value_or(u"");
    if (handler != prog_id(extension)) return handler;
    return registry_.read_string(ClassesRoot::machine, extension, backup_value_name).value_or(u"");
}

}  // namespace lumaret
