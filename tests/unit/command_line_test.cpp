/*
 * Splits literal command lines into a file name, a line switch and a recovery journal, then opens
 * files from whole command lines in an editor fixture. The parsing tests run tables of lines
 * through one function or a pair that must agree on the same line. The fixture tests write files
 * into a temporary directory, call open_from_command_line, and read the result back from the
 * document, the caret, the scroll position, the shown messages and the file log.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

TEST(CommandLine, TheSecondTokenNamesTheFile) {
    // A closing quote does not end a token: "lumaret.exe"a.txt is one program token, so b.txt is
    // the second. Doubled quotes give one literal quote, and a backslash before a quote stays a
    // plain backslash, so both of those after dir survive while the quote still opens a quoted
    // part.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"lumaret.exe", u""},
        {u"lumaret.exe   ", u""},
        {u"lumaret.exe a.txt", u"a.txt"},
        {u"\"C:\\Program Files\\lumaret.exe\" \"C:\\My Files\\a b.txt\"", u"C:\\My Files\\a b.txt"},
        {u"lumaret.exe\t\r\n x.ini second third", u"x.ini"},
        {u"lumaret.exe say\"\"hi\"\".txt", u"say\"hi\".txt"},
        {u"lumaret.exe \"in \"\"quotes\"\"\"", u"in \"quotes\""},
        {u"lumaret.exe C:\\dir\\\\\"x y\"", u"C:\\dir\\\\x y"},
        {u"\"lumaret.exe\"a.txt b.txt", u"b.txt"},
    };
    for (const auto& [line, argument] : cases) {
        EXPECT_EQ(command_line_argument(line), argument) << testing::narrow(line);
    }
}

// "-n120" and "/n120" ask for a line wherever they stand and are never the
// file's name; anything else of a dash or slash is a name.
TEST(CommandLine, ALineSwitchAsksForALineAndIsNoFileName) {
    struct Case {
        const char16_t* line;
        const char16_t* file;
        std::optional<std::int32_t> asked;
    };
    // The last switch wins, so -n5 with -n9 asks for 9, and a number too large for 32 bits stops
    // at INT32_MAX. Only digits may follow the n: "-n", "-n12x" and "-n+5" fall back to being
    // names. A row with 0 differs from one with nullopt, since -n0 is a request.
    const Case cases[] = {
        {u"lumaret.exe log.txt -n120", u"log.txt", 120},
        {u"lumaret.exe -n120 log.txt", u"log.txt", 120},
        {u"lumaret.exe /n7 \"C:\\My Logs\\a b.log\"", u"C:\\My Logs\\a b.log", 7},
        {u"lumaret.exe -N3 a.txt b.txt", u"a.txt", 3},
        {u"lumaret.exe -n5 a.txt -n9", u"a.txt", 9},
        {u"lumaret.exe -n0 a.txt", u"a.txt", 0},
        {u"lumaret.exe a.txt -n99999999999999999999", u"a.txt", INT32_MAX},
        {u"lumaret.exe -n120", u"", 120},
        {u"lumaret.exe -n a.txt", u"-n", std::nullopt},
        {u"lumaret.exe -n12x a.txt", u"-n12x", std::nullopt},
        {u"lumaret.exe -n+5 a.txt", u"-n+5", std::nullopt},
        {u"lumaret.exe \\n5 a.txt", u"\\n5", std::nullopt},
        {u"lumaret.exe a.txt", u"a.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::narrow(c.line));
        EXPECT_EQ(file_argument(c.line), c.file);
        EXPECT_EQ(line_to_open(c.line), c.asked);
    }
}

// A restarted program names its journal after "/recover" and opens no file.
TEST(CommandLine, RecoverNamesAJournalAndNoFile) {
    struct Case {
        const char16_t* line;
        std::optional<WideString> journal;
    };
    // The switch counts only as the second token, in either case and as a whole word. Without a
    // name after it the result is an empty string rather than nullopt, so recovery is still
    // recognised.
    const Case cases[] = {
        {u"lumaret.exe /recover \"lumaret-a-00000001.journal\"", u"lumaret-a-00000001.journal"},
        {u"\"C:\\Lumaret\\lumaret.exe\" /RECOVER lumaret-b-00000002.journal", u"lumaret-b-00000002.journal"},
        {u"lumaret.exe /recover", u""},
        {u"lumaret.exe notes.txt /recover x.journal", std::nullopt},
        {u"lumaret.exe /recovery x.journal", std::nullopt},
        {u"lumaret.exe", std::nullopt},
    };
    EditorFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::narrow(c.line));
        EXPECT_EQ(journal_to_recover(c.line), c.journal);
        // This tests the optional and not the string, so the bare "/recover" row with its empty
        // name must open no file either.
        if (c.journal) {
            EXPECT_FALSE(file_to_open(fixture.editor, c.line).has_value());
        }
    }
}

class OpenFromCommandLine : public ::testing::Test {
protected:
    // The quotes keep a directory with spaces in one token; the argument itself must hold no
    // quotes.
    void open(const WideString& argument) {
        open_from_command_line(fixture.editor, u"lumaret.exe \"" + argument + u"\"");
    }
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(OpenFromCommandLine, TakesTheNameAsItIsOnDisk) {
    testing::write_file(dir.path("ReadMe.TXT"), "hello");
    open(dir.wide_path("readme.txt"));
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
    EXPECT_EQ(fixture.editor.document.file_path(), dir.wide_path("ReadMe.TXT"));
    EXPECT_EQ(testing::document_bytes(fixture.editor), "hello");
}

TEST_F(OpenFromCommandLine, AWildcardOpensItsFirstMatch) {
    testing::write_file(dir.path("b.nfo"), "b");
    // Written after b.nfo, so taking matches in order of creation would pick the wrong file.
    testing::write_file(dir.path("a.nfo"), "a");
    testing::write_file(dir.path("c.txt"), "c");
    open(dir.wide_path("*.nfo"));
    EXPECT_EQ(fixture.editor.document.file_path(), dir.wide_path("a.nfo"));
}

TEST_F(OpenFromCommandLine, AMissingFileIsReportedUnderTheGivenName) {
    open(dir.wide_path("nothing.txt"));
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(fixture.fake.messages.shown[0].text, "Failed to open file: nothing.txt (2)");
    EXPECT_FALSE(fixture.editor.document.file_path().has_value());
}

TEST_F(OpenFromCommandLine, ALineSwitchPutsTheCaretAtTheStartOfThatLineInView) {
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    // 200 ended lines and this one make 201, with 200 as the last zero-based index.
    text += "last";
    testing::write_file(dir.path("log.txt"), text);
    struct Case {
        const char16_t* before;
        const char16_t* after;
        std::int32_t caret_line;
    };
    // The switch counts from 1 and the caret from 0, so 150 becomes 149. Past the end, 500 lands
    // on the last line, and 0 on the first.
    const Case cases[] = {
        {u"-n150 ", u"", 149},
        {u"", u" /n3", 2},
        {u"", u" -n500", 200},
        {u"-n0 ", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::narrow(c.before) + testing::narrow(c.after));
        // All rows share one editor, so each starts from the caret and scroll position of the row
        // before; going from 149 to 2 needs a scroll back up.
        open_from_command_line(fixture.editor, u"lumaret.exe " + WideString(c.before) + u"\"" +
                                                   dir.wide_path("log.txt") + u"\"" + c.after);
        EXPECT_EQ(fixture.editor.selection.caret, (BytePos{0, c.caret_line}));
        const int top = get_vscroll_pos(fixture.editor);
        EXPECT_LE(top, c.caret_line);
        // The page reaches from top up to but not including top plus page, hence strictly greater
        // here.
        EXPECT_GT(top + get_vscroll_page(fixture.editor), c.caret_line);
    }
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
}

TEST_F(OpenFromCommandLine, ALineSwitchWithoutAFileOpensNothing) {
    open_from_command_line(fixture.editor, u"lumaret.exe -n12");
    EXPECT_TRUE(fixture.fake.files.log.empty());
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
    EXPECT_FALSE(fixture.editor.document.file_path().has_value());
}

TEST_F(OpenFromCommandLine, NoArgumentKeepsTheUntitledDocument) {
    open_from_command_line(fixture.editor, u"lumaret.exe");
    EXPECT_TRUE(fixture.fake.files.log.empty());
    EXPECT_EQ(fixture.editor.document.lines().count(), 1);
}

}  // namespace
}  // namespace lumaret
