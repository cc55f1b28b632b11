#include "settings/shell_integration.h"

#include "settings/shell_entries.h"

#include <algorithm>
#include <initializer_list>

namespace lumaret {
namespace {

constexpr char16_t default_value[] = u"";

WideString open_with_key(const WideString& extension) { return extension + u"\\OpenWithProgids"; }

constexpr char16_t had_key[] = u"key";
constexpr char16_t had_handler[] = u"handler";
constexpr char16_t had_open_with[] = u"open-with";

bool had(const std::optional<WideString>& state, const WideString& word) {
    if (!state) return true;  // nothing known: keep what is there
    for (std::size_t start = 0; start <= state->size();) {
        const std::size_t end = std::min(state->find(u' ', start), state->size());
        if (state->compare(start, end - start, word) == 0) return true;
        start = end + 1;
    }
    return false;
}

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
    // Writing the entry made the keys above it where the user had none.
    for (const char16_t* parent : {context_menu_parent_key, all_files_key}) {
        if (const ErrorCode error = registry_.delete_key_if_empty(ClassesRoot::user, parent)) return error;
    }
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
    // The association undone above gave back the earlier handler and state,
    // so these are the ones from before the first association.
    const WideString previous = previous_handler(extension);
    const WideString before = state_before(extension);
    if (const ErrorCode error = registry_.write_string(ClassesRoot::user, extension, backup_value_name, previous)) {
        return error;
    }
    if (const ErrorCode error = registry_.write_string(ClassesRoot::user, extension, before_value_name, before)) {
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
// The keys the program created go only once they are empty: another program
// may have put something of its own into them meanwhile.
ErrorCode ShellIntegration::remove_association(ClassesRoot root, const WideString& extension) {
    const WideString id = prog_id(extension);
    auto backup = registry_.read_string(root, extension, backup_value_name);
    const std::optional<WideString> before = recorded_state(root, extension, backup);
    if (!backup && registry_.read_string(root, extension, default_value) == id) backup = u"";
    if (backup) {
        const ErrorCode restored = had(before, had_handler)
                                       ? registry_.write_string(root, extension, default_value, *backup)
                                       : registry_.delete_value(root, extension, default_value);
        if (restored) return restored;
        if (const ErrorCode error = registry_.delete_value(root, extension, backup_value_name)) return error;
    }
    if (const ErrorCode error = registry_.delete_value(root, extension, before_value_name)) return error;
    if (const ErrorCode error = registry_.delete_value(root, open_with_key(extension), id)) return error;
    if (!had(before, had_open_with)) {
        if (const ErrorCode error = registry_.delete_key_if_empty(root, open_with_key(extension))) return error;
    }
    if (!had(before, had_key)) {
        if (const ErrorCode error = registry_.delete_key_if_empty(root, extension)) return error;
        // A key that stays, for what another program put there, hides the
        // machine's: it keeps the handler the shell found before.
        if (backup && !had(before, had_handler) && registry_.key_exists(root, extension)) {
            if (const ErrorCode error = registry_.write_string(root, extension, default_value, *backup)) return error;
        }
    }
    return registry_.delete_tree(root, id);
}

// What the user's classes hold now for the extension, in the words of
// `before_value_name`.
WideString ShellIntegration::state_before(const WideString& extension) {
    WideString state;
    const auto add = [&state](const char16_t* word) { state += (state.empty() ? u"" : u" ") + WideString(word); };
    if (registry_.key_exists(ClassesRoot::user, extension)) add(had_key);
    if (registry_.value_exists(ClassesRoot::user, extension, default_value)) add(had_handler);
    if (registry_.key_exists(ClassesRoot::user, open_with_key(extension))) add(had_open_with);
    return state;
}

// The state recorded at the association; nullopt when nothing is known, and
// everything there is kept. An earlier version's backup of the user's
// classes that names what the machine gives was its own copy of the
// machine's handler, with the keys it made for it.
std::optional<WideString> ShellIntegration::recorded_state(ClassesRoot root, const WideString& extension,
                                                           const std::optional<WideString>& backup) {
    if (auto state = registry_.read_string(root, extension, before_value_name)) return state;
    if (root != ClassesRoot::user || !backup) return std::nullopt;
    if (*backup != registry_.read_string(ClassesRoot::machine, extension, default_value).value_or(u"")) {
        return std::nullopt;
    }
    return WideString();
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
