/*
 * Runs `ShellIntegration` and `apply_shell_boxes` against an in-memory registry that keeps the
 * user's and the machine's classes apart. Most tests fill the registry, make changes and compare
 * whole key maps, so a key left over fails as surely as one missing. New entries belong in the
 * user's classes, and removing them has to bring back what stood there before. In the merged view
 * a user's key hides the machine's key of the same name entirely, which is why leftovers matter.
 * The failure test refuses one change at a time and checks the state after each.
 */
#include "settings/shell_integration.h"

#include <gtest/gtest.h>

#include "settings/options_apply.h"
#include "settings/shell_entries.h"
#include "support/fake_classes_registry.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::FakeClassesRegistry;
using Keys = FakeClassesRegistry::Keys;

const WideString exe = u"C:\\Tools\\lumaret.exe";
const WideString command = u"\"C:\\Tools\\lumaret.exe\" \"%1\"";

// What an elevated run of an earlier version left for the whole machine:
// .txt taken over from txtfile, and the context-menu entry.
Keys elevated_run() {
    // The `.txt` key holds a `Lumaret.Backup` but no `Lumaret.Before`, which associations written
    // now carry as well.
    return {
        {u".txt", {{u"", u"Lumaret.txt"}, {u"Lumaret.Backup", u"txtfile"}}},
        {u"Lumaret.txt", {{u"", u"Text Document"}}},
        {u"Lumaret.txt\\shell\\open\\command", {{u"", command}}},
        {u"*\\shell\\Lumaret\\command", {{u"", command}}},
    };
}

// Every extension the shell reads names a ProgID that opens something.
void expect_no_missing_prog_id(FakeClassesRegistry& registry) {
    for (const FileAssociation& association : file_associations) {
        // Asks the merged view because the handler and the ProgID it names may lie in different
        // roots. Extensions without a handler, or with another program's, are passed over.
        const auto handler = registry.read_string(ClassesRoot::merged, association.extension, u"");
        if (!handler || !handler->starts_with(u"Lumaret")) continue;
        EXPECT_TRUE(registry.read_string(ClassesRoot::merged, *handler + u"\\shell\\open\\command", u""))
            << testing::narrow(association.extension) << " names " << testing::narrow(*handler);
    }
}

TEST(ShellIntegration, AnAssociationIsWrittenForTheUserAndGivenBackWhole) {
    FakeClassesRegistry registry;
    registry.machine = {{u".txt", {{u"", u"txtfile"}}}};
    const Keys machine = registry.machine;
    ShellIntegration shell(registry, exe);

    EXPECT_EQ(shell.associate_extension(u".txt", u"Text Document"), error_code::success);
    // The backup holds `txtfile`, found in the machine's classes, although the user had no `.txt`
    // key at all. The two keys without values, `shell` and `shell\open`, are there because writing
    // a value also creates the parents of its key.
    const Keys associated = {
        {u".txt", {{u"", u"Lumaret.txt"}, {u"Lumaret.Backup", u"txtfile"}, {u"Lumaret.Before", u""}}},
        {u".txt\\OpenWithProgids", {{u"Lumaret.txt", u""}}},
        {u"Lumaret.txt", {{u"", u"Text Document"}}},
        {u"Lumaret.txt\\DefaultIcon", {{u"", u"C:\\Tools\\lumaret.exe, 1"}}},
        {u"Lumaret.txt\\shell", {}},
        {u"Lumaret.txt\\shell\\open", {}},
        {u"Lumaret.txt\\shell\\open\\command", {{u"", command}}},
    };
    EXPECT_EQ(registry.user, associated);
    EXPECT_EQ(registry.machine, machine);
    EXPECT_TRUE(shell.is_extension_associated(u".txt"));

    EXPECT_EQ(shell.unassociate_extension(u".txt"), error_code::success);
    EXPECT_EQ(registry.user, Keys{}) << "no copy of the machine's handler is left to hide it";
    EXPECT_EQ(registry.machine, machine);
    EXPECT_FALSE(shell.is_extension_associated(u".txt"));
    EXPECT_EQ(registry.read_string(ClassesRoot::merged, u".txt", u""), u"txtfile");
}

// What an earlier version left for the user after associating all three on a
// machine with .txt and .ini handlers: a backup only, no record of the state.
Keys earlier_version_association() {
    Keys keys;
    for (const FileAssociation& association : file_associations) {
        const WideString extension = association.extension;
        // `.nfo` has no handler on this machine, so its backup is the empty string.
        const WideString machine = extension == u".txt" ? u"txtfile" : extension == u".ini" ? u"inifile" : u"";
        keys[extension] = {{u"", prog_id(extension)}, {u"Lumaret.Backup", machine}};
        keys[extension + u"\\OpenWithProgids"] = {{prog_id(extension), u""}};
        keys[prog_id(extension)] = {{u"", association.description}};
        keys[prog_id_command_key(extension)] = {{u"", command}};
    }
    return keys;
}

TEST(ShellIntegration, RegisteringThenUnregisteringLeavesTheUsersClassesAsTheyWere) {
    const Keys machine = {{u".txt", {{u"", u"txtfile"}}}, {u".ini", {{u"", u"inifile"}}}};
    // The comparison tells an absent default value from an empty one: `.ini` has to come back
    // without one and `.nfo` with an empty one. The empty `.nfo\OpenWithProgids` must survive too,
    // as it was the user's, while in the case without user values the same key has to go.
    const Keys own_values = {
        {u".txt", {{u"", u"OtherEditor.txt"}, {u"Content Type", u"text/plain"}}},
        {u".txt\\OpenWithProgids", {{u"OtherEditor.txt", u""}}},
        {u".ini", {{u"Content Type", u"text/plain"}}},  // a key of the user's without a handler
        {u".nfo", {{u"", u""}}},
        {u".nfo\\OpenWithProgids", {}},
    };
    struct Case {
        const char* name;
        Keys user;
        // False for the earlier version's entries, which are already in `user`; associating again
        // would test entries written by the present code instead.
        bool register_first;
        Keys left;  // the user's classes after unregistering
    };
    const Case cases[] = {
        {"no values of the user's", {}, true, {}},
        {"the user's own values", own_values, true, own_values},
        {"an earlier version's association", earlier_version_association(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClassesRegistry registry;
        registry.user = c.user;
        registry.machine = machine;
        ShellIntegration shell(registry, exe);
        if (c.register_first) {
            EXPECT_EQ(shell.register_context_menu(), error_code::success);
            for (const FileAssociation& association : file_associations) {
                EXPECT_EQ(shell.associate_extension(association.extension, association.description),
                          error_code::success);
                EXPECT_TRUE(shell.is_extension_associated(association.extension));
            }
        }
        // In the earlier version's case there is no context-menu entry to remove, and the call
        // still has to succeed.
        EXPECT_EQ(shell.unregister_context_menu(), error_code::success);
        for (const FileAssociation& association : file_associations) {
            EXPECT_EQ(shell.unassociate_extension(association.extension), error_code::success);
        }
        EXPECT_EQ(registry.user, c.left);
        EXPECT_EQ(registry.machine, machine);
    }
}

// Another program's value put into a key the program created keeps the key,
// which then hides the machine's: it keeps the handler the shell found.
TEST(ShellIntegration, ACreatedKeyThatAnotherProgramUsedStaysWithTheHandler) {
    FakeClassesRegistry registry;
    registry.machine = {{u".txt", {{u"", u"txtfile"}}}};
    ShellIntegration shell(registry, exe);
    EXPECT_EQ(shell.associate_extension(u".txt", u"Text Document"), error_code::success);
    // Written straight into the map, as another program would do it, without passing through
    // `ShellIntegration`.
    registry.user[u".txt"][u"PerceivedType"] = u"text";
    registry.user[u".txt\\OpenWithProgids"][u"Other.txt"] = u"";
    EXPECT_EQ(shell.unassociate_extension(u".txt"), error_code::success);
    // The program's own values are gone from both keys, and each key stays because of the one
    // foreign value in it. The default has to be `txtfile` and not absent: the merged view now
    // reads `.txt` from the user's classes alone and would otherwise find no handler.
    const Keys left = {
        {u".txt", {{u"", u"txtfile"}, {u"PerceivedType", u"text"}}},
        {u".txt\\OpenWithProgids", {{u"Other.txt", u""}}},
    };
    EXPECT_EQ(registry.user, left);
}

TEST(ShellIntegration, AnElevatedRunsEntriesGoWhereTheUserMayDeleteThem) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "machine locked" : "machine writable");
        FakeClassesRegistry registry;
        registry.machine = elevated_run();
        registry.machine_locked = locked;
        ShellIntegration shell(registry, exe);

        // Succeeds even with the machine locked: a refused change to the machine's classes is not
        // passed on as an error.
        EXPECT_EQ(shell.unassociate_extension(u".txt"), error_code::success);
        EXPECT_EQ(shell.unregister_context_menu(), error_code::success);
        // On a writable machine the backup goes back into the default value of `.txt`, and the
        // ProgID, the backup and the menu entry disappear.
        const Keys cleaned = {{u".txt", {{u"", u"txtfile"}}}};
        EXPECT_EQ(registry.machine, locked ? elevated_run() : cleaned);
        // The user's own handler hides a machine's association that stays.
        EXPECT_EQ(registry.read_string(ClassesRoot::merged, u".txt", u""), u"txtfile");
        EXPECT_FALSE(shell.is_extension_associated(u".txt"));
        // The menu entry stays registered while the machine's key cannot be deleted, unlike the
        // association, which the user's own `.txt` key hides.
        EXPECT_EQ(shell.is_context_menu_registered(), locked);

        // Taken over again for the user, .txt keeps the handler the machine
        // had before, not the machine's stale ProgID.
        EXPECT_EQ(shell.associate_extension(u".txt", u"Text Document"), error_code::success);
        EXPECT_EQ(registry.read_string(ClassesRoot::user, u".txt", u"Lumaret.Backup"), u"txtfile");
    }
}

TEST(ShellIntegration, TheContextMenuEntryIsWrittenForTheUser) {
    FakeClassesRegistry registry;
    // The stale subkey must be missing afterwards, so registering has to clear the old entry and
    // not just write over it.
    registry.user = {{u"*\\shell\\Lumaret\\stale", {{u"", u"left over"}}}};
    ShellIntegration shell(registry, exe);
    EXPECT_EQ(shell.register_context_menu(), error_code::success);
    const Keys registered = {
        {u"*", {}}, {u"*\\shell", {}}, {u"*\\shell\\Lumaret", {}}, {u"*\\shell\\Lumaret\\command", {{u"", command}}}};
    EXPECT_EQ(registry.user, registered);
    EXPECT_TRUE(registry.machine.empty());
    EXPECT_TRUE(shell.is_context_menu_registered());
}

struct Scenario {
    const char* name;
    Keys user;
    Keys machine;
    std::array<bool, shell_box_count> checked;
    // The state each box is recorded as having before the changes; a box whose `checked` equals it
    // asks for no change. An initialiser of `{}` means all boxes are off.
    std::array<bool, shell_box_count> recorded;
};

// Each write and delete in turn fails: the changes stop there, a warning
// owned by the dialog gives the error, the boxes show what the registry now
// holds, and no extension is left naming a ProgID that is gone.
TEST(ShellIntegration, AFailedChangeStopsWarnsAndShowsTheRegistry) {
    // Produced by the code under test on a scratch registry with the same `.txt` handler as the
    // scenario that uses it, so the starting state follows the entries as they are really written.
    const Keys associated_for_user = [] {
        FakeClassesRegistry registry;
        registry.machine = {{u".txt", {{u"", u"txtfile"}}}};
        ShellIntegration shell(registry, exe);
        shell.register_context_menu();
        for (const FileAssociation& association : file_associations) {
            shell.associate_extension(association.extension, association.description);
        }
        return registry.user;
    }();
    const Scenario scenarios[] = {
        {"everything checked", {}, {{u".txt", {{u"", u"txtfile"}}}}, {true, true, true, true}, {}},
        {"everything unchecked", associated_for_user, {{u".txt", {{u"", u"txtfile"}}}}, {}, {true, true, true, true}},
        {"an elevated run's entries unchecked", {}, elevated_run(), {}, {true, true, false, false}},
    };
    for (const Scenario& scenario : scenarios) {
        // Has no upper bound because the number of changes differs by scenario. Once `fail_at` is
        // larger than that number nothing is refused, `failed_root` stays empty, and the loop ends
        // after checking a complete run.
        for (int fail_at = 1;; ++fail_at) {
            SCOPED_TRACE(std::string(scenario.name) + ", change " + std::to_string(fail_at) + " fails");
            FakeClassesRegistry registry;
            registry.user = scenario.user;
            registry.machine = scenario.machine;
            registry.fail_at = fail_at;
            ShellIntegration shell(registry, exe);
            testing::RecordingMessages messages;
            ShellBoxes boxes;
            for (int i = 0; i < shell_box_count; ++i) boxes[i] = {scenario.checked[i], scenario.recorded[i]};

            const ShellState shown = apply_shell_boxes(shell, messages, boxes);

            EXPECT_EQ(registry.notifications, 1);
            expect_no_missing_prog_id(registry);
            EXPECT_EQ(shown, read_shell_state(shell));
            if (!registry.failed_root) {
                EXPECT_TRUE(messages.shown.empty());
                EXPECT_EQ(shown, scenario.checked);
                // Guards against a scenario that makes no changes: it would end in the first round
                // without having tested a failure.
                EXPECT_GT(fail_at, 1);
                break;
            }
            // A change for the whole machine that fails is left alone.
            if (registry.failed_root == ClassesRoot::machine) {
                EXPECT_TRUE(messages.shown.empty());
                continue;
            }
            ASSERT_EQ(messages.shown.size(), 1u);
            const testing::ShownMessage& box = messages.shown[0];
            EXPECT_EQ(box.text, "The shell integration could not be changed (error 5).");
            EXPECT_EQ(box.caption, "Lumaret");
            EXPECT_EQ(box.buttons, MessageButtons::ok);
            EXPECT_EQ(box.icon, MessageIcon::warning);
            EXPECT_EQ(box.owner, MessageOwner::dialog);
            // The counter rises before a change is refused, so the failed one is included: with
            // `fail_at` 3 it must stop at 3, and a further attempt would make it 4.
            EXPECT_EQ(registry.changes, fail_at) << "the changes go on after the failure";
        }
    }
}

TEST(ShellIntegration, BoxesThatMatchTheirRecordedStateChangeNothing) {
    FakeClassesRegistry registry;
    ShellIntegration shell(registry, exe);
    testing::RecordingMessages messages;
    ShellBoxes boxes;
    // The box is checked and recorded as checked, yet the registry is empty. Nothing is written
    // all the same, since the box is compared with its recorded state and not with the registry.
    boxes[1] = {true, 1};
    apply_shell_boxes(shell, messages, boxes);
    EXPECT_EQ(registry.changes, 0);
    EXPECT_EQ(registry.notifications, 0);
}

}  // namespace
}  // namespace lumaret
