/*
 * Checks the registry texts built from a program path or an extension as whole strings, including
 * the quotes that keep a path with spaces, and the "%1" argument, in one piece.
 */
#include "settings/shell_entries.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

TEST(ShellEntries, NamesAndCommandsBuiltFromThePath) {
    const WideString exe = u"C:\\Program Files\\Lumaret\\lumaret.exe";
    EXPECT_EQ(open_command(exe), u"\"C:\\Program Files\\Lumaret\\lumaret.exe\" \"%1\"");
    EXPECT_EQ(default_icon(exe), u"C:\\Program Files\\Lumaret\\lumaret.exe, 1");
    EXPECT_EQ(prog_id(u".nfo"), u"Lumaret.nfo");
    EXPECT_EQ(prog_id_icon_key(u".txt"), u"Lumaret.txt\\DefaultIcon");
    EXPECT_EQ(prog_id_command_key(u".ini"), u"Lumaret.ini\\shell\\open\\command");
}

// A cut command would name no program, or some other one, and lose "%1".
TEST(ShellEntries, ADeepProgramPathIsKeptWhole) {
    // The path has 3 + 300 + 12 = 315 characters, past the classic Windows limit of 260.
    const WideString exe = u"C:\\" + WideString(300, u'a') + u"\\lumaret.exe";
    EXPECT_EQ(open_command(exe), u"\"" + exe + u"\" \"%1\"");
    EXPECT_EQ(default_icon(exe), exe + u", 1");
}

}  // namespace
}  // namespace lumaret
