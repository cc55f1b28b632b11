// The shell entries written to, read from and removed from the real (Wine)
// registry, the user's classes and the machine's. A made-up extension keeps
// the system's own types out of it.
#include <gtest/gtest.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_classes_registry.h"
#include "registry_restorer.h"
#include "resource_ids.h"
#include "settings/shell_integration.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

constexpr wchar_t extension[] = L".lumaret-test";
// The ProgID the tests expect is "Lumaret" followed by the extension with its dot.
constexpr wchar_t prog_id[] = L"Lumaret.lumaret-test";
// Name of the value, in the extension's own key, that holds the handler which the association
// replaced.
constexpr wchar_t backup[] = L"Lumaret.Backup";

// The test program itself. The fixture hands the same path to ShellIntegration, so the commands it
// writes can be compared with open_command().
std::wstring executable() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Both the program and %1 are in quotes, so a path with spaces stays one argument.
std::wstring open_command() { return L"\"" + executable() + L"\" \"%1\""; }

// Cuts each character to one byte, which is enough for the ASCII key paths shown in failure
// messages.
std::string narrow_path(const std::wstring& path) { return std::string(path.begin(), path.end()); }

// The restorer is declared first, so it takes its copies before the test body runs and puts them
// back after `shell` and `registry` are gone. Each test gets a fixture of its own and so starts
// from the registry as it was found.
class ShellIntegrationTest : public ::testing::Test {
protected:
    bool is_extension_associated(const wchar_t* name) { return shell.is_extension_associated(from_wide(name)); }
    void associate_extension(const wchar_t* name, const wchar_t* description) {
        EXPECT_EQ(shell.associate_extension(from_wide(name), from_wide(description)), 0u);
    }
    void unassociate_extension(const wchar_t* name) { EXPECT_EQ(shell.unassociate_extension(from_wide(name)), 0u); }

    // Three paths under two roots make six copies. A test that writes elsewhere needs a further
    // restorer, as the one with LumaretTestVerb does.
    RegistryRestorer restorer{{extension, prog_id, L"*\\shell\\Lumaret"}};
    Win32ClassesRegistry registry;
    ShellIntegration shell{registry, from_wide(executable().c_str())};
};

TEST_F(ShellIntegrationTest, AssociatingForTheUserKeepsTheMachinesHandlerAndUnassociatingGivesItBack) {
    write_value(Classes::machine, extension, nullptr, REG_SZ, L"OtherEditor.Document");
    associate_extension(extension, L"Test Document");
    EXPECT_EQ(read_string_value(Classes::user, extension), prog_id);
    // The user had no handler, so the one backed up is the machine's, which was in effect until
    // now.
    EXPECT_EQ(read_string_value(Classes::user, extension, backup), L"OtherEditor.Document");
    // An entry in OpenWithProgids is the name of a value; its data is empty.
    EXPECT_EQ(read_string_value(Classes::user, std::wstring(extension) + L"\\OpenWithProgids", prog_id), L"");
    EXPECT_EQ(read_string_value(Classes::user, prog_id), L"Test Document");
    // Icon indexes count from 0, so 1 is the second icon group; the last test in this file checks
    // that it is the document icon.
    EXPECT_EQ(read_string_value(Classes::user, std::wstring(prog_id) + L"\\DefaultIcon"), executable() + L", 1");
    EXPECT_EQ(read_string_value(Classes::user, std::wstring(prog_id) + L"\\shell\\open\\command"), open_command());
    EXPECT_TRUE(is_extension_associated(extension));
    EXPECT_EQ(read_string_value(Classes::machine, extension), L"OtherEditor.Document");
    // The default value written above is still the key's single value: no backup or marker was
    // added for the machine.
    EXPECT_EQ(value_count(Classes::machine, extension), 1);
    EXPECT_FALSE(key_exists(Classes::machine, prog_id));

    unassociate_extension(extension);
    EXPECT_FALSE(key_exists(Classes::user, extension)) << "the machine's handler is not copied for the user";
    // With the user's key gone, the merged view shows the machine's handler again.
    EXPECT_EQ(registry.read_string(ClassesRoot::merged, from_wide(extension), u""), u"OtherEditor.Document");
    EXPECT_FALSE(key_exists(Classes::user, prog_id));
    EXPECT_FALSE(is_extension_associated(extension));
}

// Registering everything and taking it away again leaves the user's classes
// as they were, whether the user had values of their own or only the
// machine had a handler: no copy of it is left to hide a later change.
TEST_F(ShellIntegrationTest, RegisteringThenUnregisteringLeavesTheUsersClassesAsTheyWere) {
    const std::wstring open_with = std::wstring(extension) + L"\\OpenWithProgids";
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture: they use the constants
        // above and spell out the OpenWithProgids path instead of using `open_with`.
        void (*prepare)();
    };
    const Case cases[] = {
        {"only the machine's handler", [] {}},
        {"the user's own values",
         [] {
             write_value(Classes::user, extension, nullptr, REG_SZ, L"OtherEditor.Document");
             write_value(Classes::user, extension, L"Content Type", REG_SZ, L"text/plain");
             write_value(Classes::user, std::wstring(extension) + L"\\OpenWithProgids", L"OtherEditor.Document",
                         REG_NONE, L"");
             write_value(Classes::user, L"*\\shell\\LumaretTestVerb\\command", nullptr, REG_SZ, L"other.exe");
         }},
        {"a key of the user's without a handler",
         [] { write_value(Classes::user, extension, L"Content Type", REG_SZ, L"text/plain"); }},
    };
    // Written once, outside the loop, as this handler is present in all three cases; the check at
    // the loop's end proves that no case changed it.
    write_value(Classes::machine, extension, nullptr, REG_SZ, L"OtherEditor.Document");
    // The fixture's restorer does not cover this verb. It stands for another program's menu entry,
    // which must survive when Lumaret's is taken away.
    const RegistryRestorer own_verb{{L"*\\shell\\LumaretTestVerb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete_key(Classes::user, extension);
        delete_key(Classes::user, L"*\\shell\\LumaretTestVerb");
        // Empty keys that earlier tests' restorers left above their entries.
        registry.delete_key_if_empty(ClassesRoot::user, u"*\\shell");
        // The parent comes after its child, because "*" is not empty while it still holds "shell".
        registry.delete_key_if_empty(ClassesRoot::user, u"*");
        c.prepare();
        // The parents "*\shell" and "*" are compared as well: if registering created them, an
        // empty one left behind would differ from the nullopt recorded before.
        const std::vector<std::wstring> paths = {extension,   open_with, prog_id, L"*\\shell\\Lumaret",
                                                 L"*\\shell", L"*"};
        std::vector<std::optional<RegistryKeyCopy>> before;
        for (const std::wstring& path : paths) before.push_back(copy_classes_key(Classes::user, path));

        EXPECT_EQ(shell.register_context_menu(), 0u);
        associate_extension(extension, L"Test Document");
        EXPECT_TRUE(is_extension_associated(extension));
        EXPECT_EQ(shell.unregister_context_menu(), 0u);
        unassociate_extension(extension);

        for (std::size_t i = 0; i < paths.size(); ++i) {
            // The comparison covers existence, value types and data, and the subkeys all the way
            // down.
            EXPECT_EQ(copy_classes_key(Classes::user, paths[i]), before[i]) << narrow_path(paths[i]);
        }
        EXPECT_EQ(read_string_value(Classes::machine, extension), L"OtherEditor.Document");
    }
}

// A key of the user's hides the machine's key of the same path.
TEST_F(ShellIntegrationTest, TheStateIsReadFromTheMergedView) {
    const std::wstring command_key = std::wstring(prog_id) + L"\\shell\\open\\command";
    // Handler and command both stand in the machine's classes, with nothing for the user yet, and
    // that already counts as associated.
    write_value(Classes::machine, extension, nullptr, REG_SZ, prog_id);
    write_value(Classes::machine, command_key, nullptr, REG_SZ, open_command());
    EXPECT_TRUE(is_extension_associated(extension));
    // This value has nothing to do with the handler, but it creates the user's key, which has no
    // default value and hides the machine's.
    write_value(Classes::user, extension, L"Content Type", REG_SZ, L"text/plain");
    EXPECT_FALSE(is_extension_associated(extension));
    // Now the handler comes from the user's classes and the command still from the machine's: the
    // two may come from different roots.
    write_value(Classes::user, extension, nullptr, REG_SZ, prog_id);
    EXPECT_TRUE(is_extension_associated(extension));
    // The user's command hides the machine's right one, so the ProgID alone no longer counts.
    write_value(Classes::user, command_key, nullptr, REG_SZ, L"other.exe \"%1\"");
    EXPECT_FALSE(is_extension_associated(extension));
}

// An earlier elevated run wrote for the whole machine; whoever may, removes it.
TEST_F(ShellIntegrationTest, AnElevatedRunsEntriesAreRemovedWhenAllowed) {
    // Builds what an association for the whole machine leaves: the handler, the backup of the one
    // before it, the open command and the menu entry. The user's classes get nothing from this
    // test.
    write_value(Classes::machine, extension, nullptr, REG_SZ, prog_id);
    write_value(Classes::machine, extension, backup, REG_SZ, L"OtherEditor.Document");
    write_value(Classes::machine, std::wstring(prog_id) + L"\\shell\\open\\command", nullptr, REG_SZ, open_command());
    write_value(Classes::machine, L"*\\shell\\Lumaret\\command", nullptr, REG_SZ, open_command());
    unassociate_extension(extension);
    EXPECT_EQ(shell.unregister_context_menu(), 0u);
    // The backup has become the handler again in the machine's own key, and the backup value is
    // gone.
    EXPECT_EQ(read_string_value(Classes::machine, extension), L"OtherEditor.Document");
    EXPECT_FALSE(read_value(Classes::machine, extension, backup));
    EXPECT_FALSE(key_exists(Classes::machine, prog_id));
    EXPECT_FALSE(key_exists(Classes::machine, L"*\\shell\\Lumaret"));
}

// A handler the user had but that cannot be read comes back empty; where the
// user had none, none is written.
TEST_F(ShellIntegrationTest, AHandlerThatCannotBeReadIsKeptAsAnEmptyOne) {
    // What unassociating must leave: whether the user's key remains, and which default value it
    // has. For `handler_left`, nullopt means no string value there, while an empty string means
    // one that is present but empty.
    struct Case {
        const char* name;
        void (*prepare)();
        bool key_left;
        std::optional<std::wstring> handler_left;
        std::wstring backup_kept = L"";
    };
    // The lambda for this case cannot capture the string, so it builds the same 300 characters
    // itself; the two lengths must stay equal.
    const std::wstring deep_handler(300, L'x');
    const Case cases[] = {
        {"no key", [] {}, false, std::nullopt},
        {"a key without a default value",
         [] { write_value(Classes::user, extension, L"Content Type", REG_SZ, L"text/plain"); }, true, std::nullopt},
        {"a default value of another type", [] { write_value(Classes::user, extension, nullptr, REG_BINARY, L"ab"); },
         true, L""},
        // Read whole, it comes back whole.
        {"a default value over 260 characters",
         [] { write_value(Classes::user, extension, nullptr, REG_SZ, std::wstring(300, L'x')); }, true, deep_handler,
         deep_handler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete_key(Classes::user, extension);
        c.prepare();
        associate_extension(extension, L"Test Document");
        // The first three cases have the same empty backup but must end differently: no key, a key
        // without a handler, a key with an empty handler. So the backup alone cannot tell what to
        // put back.
        EXPECT_EQ(read_string_value(Classes::user, extension, backup), c.backup_kept);
        EXPECT_TRUE(is_extension_associated(extension));
        unassociate_extension(extension);
        EXPECT_EQ(key_exists(Classes::user, extension), c.key_left);
        EXPECT_EQ(read_string_value(Classes::user, extension), c.handler_left);
        EXPECT_FALSE(read_value(Classes::user, extension, backup));
    }
}

TEST_F(ShellIntegrationTest, AssociatingTwiceKeepsOneBackupOfTheFirstHandler) {
    write_value(Classes::user, extension, nullptr, REG_SZ, L"OtherEditor.Document");
    associate_extension(extension, L"Test Document");
    // The second time the handler found is Lumaret's own ProgID. Backing that up would overwrite
    // the first handler and lose it.
    associate_extension(extension, L"Test Document");
    EXPECT_EQ(read_string_value(Classes::user, extension), prog_id);
    EXPECT_EQ(read_string_value(Classes::user, extension, backup), L"OtherEditor.Document");
    EXPECT_EQ(read_string_value(Classes::user, extension, L"Lumaret.Before"), L"key handler");
    // The default value, the backup and Lumaret.Before; a second association adds nothing further.
    EXPECT_EQ(value_count(Classes::user, extension), 3);
}

TEST_F(ShellIntegrationTest, UnassociatingWithoutABackupLeavesTheHandlerAndRemovesTheProgId) {
    write_value(Classes::user, extension, nullptr, REG_SZ, L"OtherEditor.Document");
    write_value(Classes::user, std::wstring(prog_id) + L"\\shell\\open\\command", nullptr, REG_SZ, open_command());
    // Without a backup there is nothing to put back, and the handler is another program's, so it
    // must stay. The ProgID key is Lumaret's own and goes all the same.
    unassociate_extension(extension);
    EXPECT_EQ(read_string_value(Classes::user, extension), L"OtherEditor.Document");
    EXPECT_FALSE(key_exists(Classes::user, prog_id));
}

TEST_F(ShellIntegrationTest, AnAssociationCountsOnlyWhenBothValuesAreExact) {
    struct Case {
        const char* name;
        DWORD type;
        std::wstring extension_value;
        std::wstring command;
        bool associated;
    };
    std::wstring other_case = open_command();
    // Index 0 is the opening quote, so index 1 is the first letter of the path: "C:\... becomes
    // "c:\... and the rest stays as it was. Windows would open the same file, yet the comparison
    // must tell the two apart.
    other_case[1] = static_cast<wchar_t>(iswupper(other_case[1]) ? towlower(other_case[1]) : towupper(other_case[1]));
    const Case cases[] = {
        {"both exact", REG_SZ, prog_id, open_command(), true},
        {"expandable strings", REG_EXPAND_SZ, prog_id, open_command(), true},
        {"another ProgID", REG_SZ, L"Lumaret.txt", open_command(), false},
        {"the ProgID in other letter case", REG_SZ, L"lumaret.lumaret-test", open_command(), false},
        {"the command in other letter case", REG_SZ, prog_id, other_case, false},
        {"the command without its argument", REG_SZ, prog_id, L"\"" + executable() + L"\"", false},
    };
    // The rows overwrite the same two values, so nothing has to be deleted between them; `type`
    // applies to both values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_value(Classes::user, extension, nullptr, c.type, c.extension_value);
        write_value(Classes::user, std::wstring(prog_id) + L"\\shell\\open\\command", nullptr, c.type, c.command);
        EXPECT_EQ(is_extension_associated(extension), c.associated);
    }
    // Last, the handler is exact and the command is missing altogether. The handler is written
    // again so that this does not depend on the table's last row.
    delete_key(Classes::user, std::wstring(prog_id) + L"\\shell\\open\\command");
    write_value(Classes::user, extension, nullptr, REG_SZ, prog_id);
    EXPECT_FALSE(is_extension_associated(extension));
}

TEST_F(ShellIntegrationTest, TheContextMenuEntryIsWrittenDetectedExactlyAndRemoved) {
    // A leftover subkey shows whether registering replaces the whole key or merely writes into it.
    write_value(Classes::user, L"*\\shell\\Lumaret\\stale", nullptr, REG_SZ, L"left over");
    EXPECT_EQ(shell.register_context_menu(), 0u);
    EXPECT_FALSE(key_exists(Classes::user, L"*\\shell\\Lumaret\\stale"));
    EXPECT_FALSE(read_value(Classes::user, L"*\\shell\\Lumaret", nullptr));
    EXPECT_EQ(read_string_value(Classes::user, L"*\\shell\\Lumaret\\command"), open_command());
    EXPECT_TRUE(shell.is_context_menu_registered());

    std::wstring upper = open_command();
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    // Makes sure that the path had lower-case letters to change; otherwise the next check would
    // compare the command with itself.
    ASSERT_NE(upper, open_command());
    write_value(Classes::user, L"*\\shell\\Lumaret\\command", nullptr, REG_SZ, upper);
    EXPECT_FALSE(shell.is_context_menu_registered());
    // The type may be an expandable string as long as the text is exact.
    write_value(Classes::user, L"*\\shell\\Lumaret\\command", nullptr, REG_EXPAND_SZ, open_command());
    EXPECT_TRUE(shell.is_context_menu_registered());

    EXPECT_EQ(shell.unregister_context_menu(), 0u);
    EXPECT_FALSE(key_exists(Classes::user, L"*\\shell\\Lumaret"));
    EXPECT_FALSE(shell.is_context_menu_registered());
}

// The associations show icon 1 of the executable: the document icon.
TEST(ProgramIcons, IconOneIsTheDocumentIcon) {
    // Gathers the icon groups of the running program in the order Windows lists them, since an
    // icon index is a position in that list and not a resource id.
    std::vector<ULONG_PTR> groups;
    EnumResourceNamesW(
        nullptr, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            // The callback cannot capture, so the list arrives as the LONG_PTR argument. For a
            // resource named by number the pointer's value is the number itself, so it is stored
            // as it is and not read as text.
            reinterpret_cast<std::vector<ULONG_PTR>*>(list)->push_back(reinterpret_cast<ULONG_PTR>(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&groups));
    // Position 0 is the program's icon and position 1 the document's, which the ", 1" in
    // DefaultIcon relies on. A new icon group that Windows lists before IDI_DOCUMENT would shift
    // it.
    EXPECT_EQ(groups, (std::vector<ULONG_PTR>{IDI_LUMARET, IDI_DOCUMENT}));
    HICON icon = nullptr;
    // Asks for one large icon at index 1 and no small one, so one icon extracted is the result
    // expected. The caller owns the handle and destroys it.
    EXPECT_EQ(ExtractIconExW(executable().c_str(), 1, &icon, nullptr, 1), 1u);
    if (icon != nullptr) DestroyIcon(icon);
}

}  // namespace
}  // namespace lumaret::win32
