// The recovery journal: every change reaches it from the document, and
// reading back any prefix of the file gives exactly the document as it stood
// at the last flush mark that prefix holds whole.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/executor.h"
#include "document/document.h"
#include "recovery/journal_format.h"
#include "recovery/journal_recorder.h"
#include "recovery/journal_replay.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, static_cast<std::int32_t>(code), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

// A journal file as the writer keeps it, with the document's bytes at each
// flush: `ends[k]` is where the k-th write ends and `states[k]` the document
// then; states[0] is the document the journal began with.
struct Recording {
    std::vector<std::uint8_t> file;
    std::vector<std::size_t> ends;
    std::vector<std::string> states;
    bool rewritten = false;  // the file is a snapshot's
};

void flush(JournalRecorder& recorder, const Editor& editor, Recording& recording) {
    JournalRecorder::Write write = recorder.take();
    write.finish();
    if (write.bytes.empty()) return;
    if (write.rewrite) {
        // A whole new file: earlier flush points no longer stand in it.
        recording.rewritten = !recording.file.empty() || recording.rewritten;
        recording.file.clear();
        recording.ends.clear();
        recording.states.resize(1);
    }
    recording.file.insert(recording.file.end(), write.bytes.begin(), write.bytes.end());
    recording.ends.push_back(recording.file.size());
    recording.states.push_back(text_of(document_bytes(editor.document)));
}

// What recovery makes of the first `length` bytes of a journal; nothing when
// the header is not whole or the edits do not apply.
std::optional<std::string> recover(const std::vector<std::uint8_t>& file, std::size_t length, Heap& heap,
                                   const std::string* file_bytes = nullptr) {
    const std::optional<JournalContents> contents = read_journal({file.data(), length});
    if (!contents) return std::nullopt;
    Document document(heap);
    std::span<const std::uint8_t> base = contents->header.bytes;
    if (contents->header.base == JournalBase::file) {
        if (file_bytes == nullptr) return std::nullopt;
        base = {reinterpret_cast<const std::uint8_t*>(file_bytes->data()), file_bytes->size()};
    }
    if (!install_bytes(document, heap, base, 4)) return std::nullopt;
    if (replay_steps(document, contents->steps) != ReplayOutcome::done) return std::nullopt;
    return text_of(document_bytes(document));
}

// A random session of the edits users make, flushed at random moments.
Recording random_session(EditorFixture& fixture, JournalRecorder& recorder, unsigned seed, int steps) {
    Editor& editor = fixture.editor;
    Recording recording;
    recording.states.push_back(text_of(document_bytes(editor.document)));
    std::mt19937 random(seed);
    const ActionCode moves[] = {ActionCode::down,       ActionCode::up,           ActionCode::right,
                                ActionCode::shift_down, ActionCode::document_end, ActionCode::select_all};
    for (int step = 0; step < steps; ++step) {
        switch (random() % 12) {
            case 0: act(editor, moves[random() % std::size(moves)]); break;
            case 1: act(editor, ActionCode::type_text, std::string(1, "ab\t\r\xE9q"[random() % 6])); break;
            case 2: act(editor, ActionCode::new_line); break;
            case 3: act(editor, ActionCode::backspace); break;
            case 4: act(editor, ActionCode::delete_line); break;
            case 5: act(editor, ActionCode::increase_indent); break;
            case 6: act(editor, ActionCode::insert_bytes, "pasted\r\nlines\nq"); break;
            case 7:
                act(editor, ActionCode::set_find_text, "q");
                act(editor, ActionCode::set_replace_text, "w\n");
                act(editor, ActionCode::replace_all);
                break;
            case 8: act(editor, ActionCode::undo); break;
            case 9: act(editor, ActionCode::redo); break;
            case 10: act(editor, ActionCode::make_uppercase); break;
            default: flush(recorder, editor, recording); break;
        }
    }
    flush(recorder, editor, recording);
    return recording;
}

// With a small limit, large changes and a grown journal become snapshots
// that start the file afresh.
TEST(Journal, EveryFlushPointOfARandomSessionIsRecoveredExactly) {
    for (const std::uint64_t limit : {journal_bytes_limit, std::uint64_t{200}}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", limit " + std::to_string(limit));
            EditorFixture fixture;
            testing::make_document(fixture, "first line\r\nsecond q line\n\tthird\nq");
            JournalRecorder recorder(
                fixture.editor.document, [] { return std::uint64_t{7}; }, limit);
            const Recording recording = random_session(fixture, recorder, seed, 300);
            ASSERT_FALSE(recording.ends.empty());
            for (std::size_t k = 0; k < recording.ends.size(); ++k) {
                EXPECT_EQ(recover(recording.file, recording.ends[k], fixture.fake.heap), recording.states[k + 1])
                    << "flush " << k;
            }
        }
    }
}

// With the small limit the file is a snapshot's: torn anywhere, even before
// its first flush mark, it gives a document that some flush held.
class JournalCut : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(JournalCut, ACutAtAnyByteRecoversTheLastWholeFlush) {
    EditorFixture fixture;
    testing::make_document(fixture, "one\r\ntwo q\nthree");
    JournalRecorder recorder(
        fixture.editor.document, [] { return std::uint64_t{7}; }, GetParam());
    Recording recording = random_session(fixture, recorder, 99, 40);
    // A paste past the small limit ends the session, so that the last file is
    // a snapshot of bytes rather than of whatever the session left.
    act(fixture.editor, ActionCode::insert_bytes, std::string(300, 'x') + "\r\nlast");
    flush(recorder, fixture.editor, recording);
    ASSERT_FALSE(recording.ends.empty());
    EXPECT_EQ(recording.rewritten, GetParam() < journal_bytes_limit);
    const std::optional<JournalContents> whole = read_journal(recording.file);
    ASSERT_TRUE(whole.has_value());
    // The header is whole once the magic and its record are.
    std::size_t header_end = recording.file.size();
    for (std::size_t length = 0; length <= recording.file.size(); ++length) {
        if (read_journal({recording.file.data(), length})) {
            header_end = length;
            break;
        }
    }
    for (std::size_t length = 0; length <= recording.file.size(); ++length) {
        std::size_t flushes = 0;
        while (flushes < recording.ends.size() && recording.ends[flushes] <= length) ++flushes;
        // A snapshot's header already holds the document its first write flushed.
        const std::size_t state = flushes == 0 && recording.rewritten ? 1 : flushes;
        const std::optional<std::string> expected =
            length < header_end ? std::nullopt : std::optional(recording.states[state]);
        ASSERT_EQ(recover(recording.file, length, fixture.fake.heap), expected) << "cut at " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, JournalCut, ::testing::Values(journal_bytes_limit, std::uint64_t{200}));

TEST(Journal, AFlippedByteStopsRecoveryAtItsRecord) {
    EditorFixture fixture;
    testing::make_document(fixture, "alpha\nbeta\n");
    JournalRecorder recorder(fixture.editor.document, [] { return std::uint64_t{7}; });
    const Recording recording = random_session(fixture, recorder, 5, 60);
    ASSERT_GE(recording.ends.size(), 3u);
    for (std::size_t k = 1; k < recording.ends.size(); ++k) {
        std::vector<std::uint8_t> damaged = recording.file;
        damaged[(recording.ends[k - 1] + recording.ends[k]) / 2] ^= 0x20;
        EXPECT_EQ(recover(damaged, damaged.size(), fixture.fake.heap), recording.states[k]) << "write " << k;
    }
}

TEST(Journal, EditsOfAnotherFileAreRefused) {
    EditorFixture fixture;
    testing::make_document(fixture, "the file\nas it was\n");
    JournalRecorder recorder(fixture.editor.document, [] { return std::uint64_t{7}; });
    act(fixture.editor, ActionCode::delete_line);
    act(fixture.editor, ActionCode::type_text, "x");
    const std::vector<std::uint8_t> file = recorder.take().bytes;
    std::optional<JournalContents> contents = read_journal(file);
    ASSERT_TRUE(contents.has_value());
    Document document(fixture.fake.heap);
    const std::string other = "another file\nas it is now\n";
    ASSERT_TRUE(install_bytes(document, fixture.fake.heap,
                              {reinterpret_cast<const std::uint8_t*>(other.data()), other.size()}, 4));
    EXPECT_EQ(replay_steps(document, contents->steps), ReplayOutcome::mismatch);
}

TEST(Journal, TheHeaderKeepsTheFileTheUntitledCaseAndTheTime) {
    EditorFixture fixture;
    testing::make_document(fixture, "abc");
    std::uint64_t now = 100;
    JournalRecorder recorder(fixture.editor.document, [&] { return now++; });
    EXPECT_TRUE(recorder.take().bytes.empty()) << "nothing changed, nothing to write";
    act(fixture.editor, ActionCode::type_text, "x");
    const JournalRecorder::Write first = recorder.take();
    EXPECT_TRUE(first.rewrite);
    std::optional<JournalContents> contents = read_journal(first.bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_FALSE(contents->header.path.has_value());
    EXPECT_EQ(contents->header.base, JournalBase::bytes);
    EXPECT_EQ(std::string(contents->header.bytes.begin(), contents->header.bytes.end()), "abc");
    EXPECT_EQ(contents->header.time, 100u);
    EXPECT_EQ(contents->last_time, 101u);

    fixture.editor.document.set_file_path(u"C:\\notes\\a.txt");
    fixture.editor.document.set_file_stamp(FileStamp{11, 3, 5, 9});
    recorder.restart();
    act(fixture.editor, ActionCode::type_text, "y");
    contents = read_journal(recorder.take().bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->header.path, std::optional<WideString>(u"C:\\notes\\a.txt"));
    EXPECT_EQ(contents->header.stamp, std::optional(FileStamp{11, 3, 5, 9}));
}

// Each flush mark carries where the user was; a move alone since the last
// take writes a mark of its own, and nothing else does.
TEST(Journal, FlushMarksCarryWhereTheUserWas) {
    EditorFixture fixture;
    testing::make_document(fixture, "abc\ndef\n");
    JournalRecorder recorder(fixture.editor.document, [] { return std::uint64_t{7}; });
    act(fixture.editor, ActionCode::type_text, "x");
    std::vector<std::uint8_t> file = recorder.take(nullptr, {{1, 0}, 0, 0}).bytes;
    const JournalPlace moved{{2, 1}, 1, 3};
    EXPECT_TRUE(recorder.take(nullptr, {{1, 0}, 0, 0}).bytes.empty()) << "nothing changed, nothing to write";
    const std::vector<std::uint8_t> mark = recorder.take(nullptr, moved).bytes;
    ASSERT_FALSE(mark.empty());
    file.insert(file.end(), mark.begin(), mark.end());
    EXPECT_TRUE(recorder.take(nullptr, moved).bytes.empty());

    const std::optional<JournalContents> contents = read_journal(file);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->steps.size(), 1u);
    EXPECT_EQ(contents->place, std::optional(moved));
    EXPECT_EQ(contents->whole_size, file.size());
}

// A journal an earlier version wrote: its flush marks hold only their time.
TEST(Journal, AJournalOfTheFirstVersionReadsBack) {
    const std::string base = "abc";
    JournalHeader header;
    header.time = 5;
    header.base = JournalBase::bytes;
    header.bytes = {reinterpret_cast<const std::uint8_t*>(base.data()), base.size()};
    std::vector<std::uint8_t> file;
    append_journal_start(file, header);
    file[7] = '1';
    const std::uint8_t inserted[] = {'x'};
    append_change(file, {1, 0}, {}, inserted);
    const std::uint8_t payload[] = {3, 9, 0, 0, 0, 0, 0, 0, 0};  // a flush mark at time 9
    const std::uint32_t crc = crc32(payload);
    for (int i = 0; i < 8; ++i) file.push_back(i == 0 ? sizeof payload : 0);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    file.insert(file.end(), std::begin(payload), std::end(payload));

    const std::optional<JournalContents> contents = read_journal(file);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->steps.size(), 1u);
    EXPECT_EQ(contents->steps[0].from, (BytePos{1, 0}));
    EXPECT_EQ(contents->last_time, 9u);
    EXPECT_EQ(contents->place, std::nullopt);
    file[7] = '3';
    EXPECT_FALSE(read_journal(file).has_value()) << "a later version is not guessed at";
}

// Journals name their writer; those of older versions, without that part of
// the header, still read, and so does a header a later version extends.
TEST(Journal, TheHeaderNamesItsUserAndComputerAndOlderHeadersStillRead) {
    EditorFixture fixture;
    testing::make_document(fixture, "abc");
    JournalRecorder recorder(fixture.editor.document, [] { return std::uint64_t{7}; });
    recorder.set_owner({u"S-1-5-21-1-2-3-1001", u"DESK"});
    act(fixture.editor, ActionCode::type_text, "x");
    std::optional<JournalContents> contents = read_journal(recorder.take().bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->header.owner, std::optional(JournalOwner{u"S-1-5-21-1-2-3-1001", u"DESK"}));
    EXPECT_EQ(contents->steps.size(), 1u);

    // The header record of an older version, with its CRC, ends after the base.
    JournalHeader older;
    older.time = 5;
    older.path = u"C:\\a.txt";
    std::vector<std::uint8_t> bytes;
    append_journal_start(bytes, older);
    contents = read_journal(bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_FALSE(contents->header.owner.has_value());
    EXPECT_EQ(contents->header.path, std::optional<WideString>(u"C:\\a.txt"));

    // A later section after the owner: the payload grows by a byte, and its
    // length and CRC follow.
    older.owner = JournalOwner{u"S-1", u"PC"};
    bytes.clear();
    append_journal_start(bytes, older);
    bytes.push_back(9);
    const std::size_t payload = sizeof journal_magic + 12;
    const std::uint64_t length = bytes.size() - payload;
    const std::uint32_t crc = crc32({bytes.data() + payload, bytes.size() - payload});
    for (int i = 0; i < 8; ++i) bytes[sizeof journal_magic + i] = static_cast<std::uint8_t>(length >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[sizeof journal_magic + 8 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    contents = read_journal(bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->header.owner, std::optional(JournalOwner{u"S-1", u"PC"}));
}

}  // namespace
}  // namespace lumaret
