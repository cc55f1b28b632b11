/*
 * Checks the registry key names and values built from a program path or an extension, including
 * how over-long ones are cut.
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

TEST(ShellEntries, ABuiltTextIsCutAt259Characters) {
    // The quoted path takes 259 characters, so the "%1" argument is lost; the icon text reaches
    // 259 after the comma and space and loses its index.
    const WideString exe = u"C:\\" + WideString(250, u'a') + u".exe";  // 257 characters
    const WideString command = open_command(exe);
    EXPECT_EQ(command.size(), 259u);
    EXPECT_EQ(command, u"\"" + exe + u"\"");
    EXPECT_EQ(default_icon(exe), exe + u", ");
    EXPECT_EQ(prog_id_command_key(WideString(260, u'x')).size(), 259u);
}

}  // namespace
}  // namespace lumaret
