// Opening a file and saving it without edits gives back the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/file_loading.h"
#include "app/file_saving.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// Loads the file, checks the line count against its LFs, saves it in place and
// returns what is on disk afterwards.
std::string open_and_save(const std::string& bytes) {
    TempDir dir;
    EditorFixture fixture;
    testing::write_file(dir.path("f.bin"), bytes);
    load_file(fixture.editor, dir.wide_path("f.bin"));
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
    EXPECT_EQ(fixture.editor.document.lines().count(), std::count(bytes.begin(), bytes.end(), '\n') + 1);
    EXPECT_TRUE(save_file(fixture.editor));
    return testing::read_file(dir.path("f.bin"));
}

std::string every_byte_value() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST(RoundTrip, GeneratedFilesComeBackByteForByte) {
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

struct CorpusFile {
    std::string name;  // relative to the corpus folder
    std::uintmax_t size = 0;
};

// The files a corpus folder's MANIFEST.tsv lists: a header row, then a name
// and a size in the first two columns of each row.
std::vector<CorpusFile> manifest_files(const std::filesystem::path& folder) {
    std::ifstream in(folder / "MANIFEST.tsv", std::ios::binary);
    std::vector<CorpusFile> files;
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::istringstream columns(row);
        CorpusFile file;
        std::string size;
        std::getline(columns, file.name, '\t');
        std::getline(columns, size, '\t');
        file.size = std::strtoumax(size.c_str(), nullptr, 10);
        files.push_back(file);
    }
    return files;
}

// Stops at the first file that is missing, unreadable or not the one the
// manifest lists, naming it, rather than testing what is left of it.
void expect_corpus_comes_back(const std::filesystem::path& folder) {
    const std::vector<CorpusFile> files = manifest_files(folder);
    ASSERT_FALSE(files.empty()) << "no files listed in " << (folder / "MANIFEST.tsv");
    for (const CorpusFile& file : files) {
        const std::filesystem::path path = folder / file.name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.is_open()) << "cannot read the corpus file " << path;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(in.bad()) << "cannot read the corpus file " << path;
        ASSERT_EQ(bytes.size(), file.size) << path << " is not the file its manifest lists";
        EXPECT_EQ(open_and_save(bytes), bytes) << path;
    }
}

TEST(RoundTrip, EveryFileOfTheCorpusComesBackByteForByte) { expect_corpus_comes_back(LUMARET_CORPUS_DIR); }

// A larger corpus kept outside the repository, when scripts/test finds one.
TEST(RoundTrip, EveryFileOfTheLargerCorpusComesBackByteForByte) {
    const char* folder = std::getenv("LUMARET_LARGER_CORPUS");
    if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "no larger corpus given in LUMARET_LARGER_CORPUS";
    expect_corpus_comes_back(folder);
}

}  // namespace
}  // namespace lumaret
