// Any bytes as a recovery journal, and real journals cut or damaged anywhere:
// reading and replaying never crash or read out of bounds, and a damaged
// journal never gives a document that no flush point held.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/positions.h"
#include "recovery/journal_format.h"
#include "recovery/journal_recorder.h"
#include "recovery/journal_replay.h"
#include "support/document_check.h"
#include "support/fuzz_input.h"
#include "support/fake_platform.h"

namespace lumaret::fuzzing {
namespace {

constexpr std::int32_t tab_size = 4;

std::string text_of(const Document& document) {
    const std::vector<std::uint8_t> bytes = document_bytes(document);
    return {bytes.begin(), bytes.end()};
}

// The document recovery makes of a journal; nothing when it refuses it. A
// journal that edits a file it does not hold the bytes of is replayed on
// `file`.
std::optional<std::string> recover(Heap& heap, std::span<const std::uint8_t> journal, const std::string& file) {
    const std::optional<JournalContents> contents = read_journal(journal);
    if (!contents) return std::nullopt;
    Document document(heap);
    std::span<const std::uint8_t> base = contents->header.bytes;
    if (contents->header.base == JournalBase::file) {
        base = {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    }
    if (!install_bytes(document, heap, base, tab_size)) return std::nullopt;
    if (replay_steps(document, contents->steps) != ReplayOutcome::done) return std::nullopt;
    return text_of(document);
}

// Edits a document as the input says, flushing the journal between some of
// them; then damages the journal and checks what recovery makes of it.
void check_damaged_journal(Heap& heap, Input& input) {
    Document document(heap);
    const std::string original = input.bytes(input.byte() % 40);
    require(install_bytes(document, heap, {reinterpret_cast<const std::uint8_t*>(original.data()), original.size()},
                          tab_size),
            "the first document installs");
    JournalRecorder recorder(
        document, [] { return std::uint64_t{1}; }, 64 + input.byte());
    std::vector<std::uint8_t> journal;
    std::set<std::string> flushed{original};
    for (int step = 0; step < 24 && !input.empty(); ++step) {
        const std::uint8_t what = input.byte();
        if (what % 4 == 0) {
            JournalRecorder::Write write = recorder.take();
            write.finish();
            if (write.rewrite) journal.clear();
            journal.insert(journal.end(), write.bytes.begin(), write.bytes.end());
            flushed.insert(text_of(document));
            continue;
        }
        const LineTable& lines = document.lines();
        BytePos from{0, input.byte() % lines.count()};
        // An edit starts before a line's LF, as every edit of the editor does.
        const bool last = from.line == lines.count() - 1;
        const std::int32_t starts = lines[from.line]->length + (last ? 1 : 0);
        from.offset = starts == 0 ? 0 : input.byte() % starts;
        BytePos to = advance_bytes(lines, from, input.byte() % 8);
        const std::string inserted = input.bytes(input.byte() % 12);
        Document::Replacement replacement;
        if (document.prepare_replace(from, to, reinterpret_cast<const std::uint8_t*>(inserted.data()),
                                     static_cast<std::int32_t>(inserted.size()), replacement)) {
            document.replace(replacement);
        }
    }
    if (journal.empty()) return;
    std::size_t length = journal.size() - (input.byte() % journal.size());
    if (const std::uint8_t flip = input.byte(); flip != 0) journal[input.byte() % length] ^= flip;
    const std::optional<std::string> recovered = recover(heap, {journal.data(), length}, original);
    require(!recovered || flushed.count(*recovered) == 1, "a damaged journal gives a document some flush held");
}

}  // namespace
}  // namespace lumaret::fuzzing

// Input: the first byte chooses between the raw bytes as a journal and a
// journal made from edits the rest describes, then damaged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    testing::FakeHeap heap;
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        recover(heap, {data + 1, size - 1}, "a file\r\nof two lines");
    } else {
        Input input(data + 1, size - 1);
        check_damaged_journal(heap, input);
    }
    return 0;
}
