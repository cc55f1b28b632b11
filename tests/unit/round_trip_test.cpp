// Opening a file and saving it without edits gives back the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "document/loader.h"
#include "document/writer.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// Loads the file, checks the line count against its LFs, saves it in place and
// returns what is on disk afterwards.
std::string open_and_save(const std::string& bytes) {
    // Both objects are new on every call, so neither a file nor editor state carries over from one
    // case to the next.
    TempDir dir;
    EditorFixture fixture;
    testing::write_file(dir.path("f.bin"), bytes);
    load_file(fixture.editor, dir.wide_path("f.bin"));
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
    // Only an LF starts a new line: "\n\n\r\n\r" holds three, so four lines are expected and the
    // last CR adds none. An empty file counts as one line.
    EXPECT_EQ(fixture.editor.state.line_count, std::count(bytes.begin(), bytes.end(), '\n') + 1);
    EXPECT_TRUE(save_file(fixture.editor));
    return testing::read_file(dir.path("f.bin"));
}

std::string every_byte_value() {
    std::string bytes;
    // Repeating the run also puts byte 255 right before byte 0.
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST(RoundTrip, GeneratedFilesComeBackByteForByte) {
    // Strings with NULs inside are built with an explicit length, because a bare literal would be
    // cut at its first NUL.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"every byte value", every_byte_value()},
        {"NULs", std::string("a\0b\0\0\n\0", 7)},
        {"UTF-8 BOM", "\xEF\xBB\xBFline\r\n"},
        {"UTF-16 BOM", std::string("\xFF\xFEh\0i\0\r\0\n\0", 10)},
        {"mixed line ends", "crlf\r\nlf\ncr\rcrcrlf\r\r\n\n\r\n"},
        {"no final line end", "last line"},
        {"only line ends", "\n\n\r\n\r"},
        {"0x1A end of file byte", "text\r\n\x1A"},
        {"a long line", std::string(300000, 'L') + "\r\n" + std::string(70000, '\t')},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(open_and_save(bytes), bytes) << name;
    }
}

TEST(RoundTrip, EveryCorpusFileComesBackByteForByte) {
    const std::filesystem::path corpus = LUMARET_CORPUS_DIR;
    // Ends the test here if the folder is missing, as the directory iterator below would throw.
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        // The walk yields subdirectories too, which have no bytes to compare.
        if (!entry.is_regular_file()) continue;
        const std::string bytes = testing::read_file(entry.path().string());
        EXPECT_EQ(open_and_save(bytes), bytes) << entry.path();
        ++files;
    }
    // Without this, an empty corpus would pass with no file compared.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace lumaret
