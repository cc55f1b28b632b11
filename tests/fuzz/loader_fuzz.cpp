// Any bytes as a file, read in any chunking: every read may come back whole,
// short, failed, or after the file grew or shrank. A load either gives the
// file's bytes exactly, cut into lines as the model says and saved back
// unchanged, or shows the "Failed to open" box and leaves an untitled empty
// document; nothing leaks either way.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "document/loader.h"
#include "support/document_check.h"
#include "support/fake_platform.h"
#include "support/memory_files.h"
#include "view/editor_positions.h"

namespace lumaret::fuzzing {
namespace {

enum class ReadFault : std::uint8_t { none, short_read, error, resize };

struct ScriptedRead {
    ReadFault fault = ReadFault::none;
    std::uint32_t amount = 0;  // bytes withheld, error code, or bytes added (odd) or cut (even)
};

// Reads follow the script, one entry a call; later reads behave.
class ScriptedFiles : public testing::MemoryFiles {
public:
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override {
        const ScriptedRead step = calls_ < script.size() ? script[calls_] : ScriptedRead{};
        ++calls_;
        switch (step.fault) {
            case ReadFault::none: break;
            case ReadFault::short_read: {
                const ErrorCode error =
                    MemoryFiles::read(file, buffer, bytes - std::min(bytes, step.amount), bytes_read);
                delivered.append(static_cast<const char*>(buffer), bytes_read);
                return error;
            }
            case ReadFault::error: bytes_read = 0; return step.amount;
            case ReadFault::resize: {
                std::string& data = contents.begin()->second;
                if (step.amount % 2 == 1) {
                    data.append(step.amount, 'x');
                } else {
                    data.resize(data.size() - std::min<std::size_t>(data.size(), step.amount));
                }
                break;
            }
        }
        const ErrorCode error = MemoryFiles::read(file, buffer, bytes, bytes_read);
        delivered.append(static_cast<const char*>(buffer), bytes_read);
        return error;
    }

    std::vector<ScriptedRead> script;
    // What the reads gave, in order: the file's bytes unless it changed
    // between reads (cut and then grown again, it reads whole but differs).
    std::string delivered;

private:
    std::size_t calls_ = 0;
};

// The width of the widest line's text plus 2, found apart from the loader.
std::int32_t expected_extent(const std::string& bytes, std::int32_t tab_size) {
    std::int64_t widest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf;
        if (end > start && bytes[end - 1] == '\r') --end;
        widest = std::max(widest, visual_width(reinterpret_cast<const std::uint8_t*>(bytes.data()) + start,
                                               static_cast<std::int64_t>(end - start), tab_size));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return static_cast<std::int32_t>(widest + 2);
}

// The code the "Failed to open" box should show, 0 when every read the
// file's size calls for comes back whole. A read that stops early is the end
// of the file (38).
ErrorCode expected_error(const std::vector<ScriptedRead>& script, std::size_t size) {
    constexpr ErrorCode handle_eof = 38;
    std::size_t length = size;  // the file's length as it changes
    for (std::size_t done = 0, i = 0; done < size; done += load_piece_bytes, ++i) {
        const std::size_t asked = std::min<std::size_t>(load_piece_bytes, size - done);
        const ScriptedRead step = i < script.size() ? script[i] : ScriptedRead{};
        if (step.fault == ReadFault::error) return step.amount != 0 ? step.amount : handle_eof;
        if (step.fault == ReadFault::resize)
            length = step.amount % 2 == 1 ? length + step.amount : length - std::min<std::size_t>(length, step.amount);
        std::size_t delivered = std::min(asked, length - std::min(done, length));
        if (step.fault == ReadFault::short_read)
            delivered = std::min<std::size_t>(delivered, asked - std::min<std::size_t>(asked, step.amount));
        if (delivered < asked) return handle_eof;
    }
    return error_code::success;
}

}  // namespace
}  // namespace lumaret::fuzzing

// Input: tab size (and whether the file stays in the file, read on demand),
// how often the rest repeats to make the file and whether a
// lead-in of almost one read piece puts the bytes across the pieces' border,
// four scripted reads of two bytes each, the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    if (size < 10) return 0;
    testing::FakePorts ports;
    ScriptedFiles files;
    Editor editor(ports.with(files));
    const std::vector<testing::ShownMessage>& shown = ports.messages.shown;
    editor.settings.tab_size = 1 + data[0] % 16;
    // Read in the same pieces either way, so the scripted reads meet the same
    // bytes; the lines then come from the file through its cache.
    if ((data[0] & 0x10) != 0) editor.load_policy.in_memory_limit = 0;
    const int repeats = 1 + data[1] % 40;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t kind = data[2 + 2 * i];
        files.script.push_back(
            {static_cast<ReadFault>(kind % 4), static_cast<std::uint32_t>(kind / 4 * 256 + data[3 + 2 * i])});
    }
    std::string file;
    if ((data[1] & 0x80) != 0) file.assign(load_piece_bytes - 1 - data[2] % 64, 'p');
    for (int i = 0; i < repeats; ++i) file.append(reinterpret_cast<const char*>(data + 10), size - 10);
    const WideString path = u"C:\\Files\\a.txt";
    files.contents[path] = file;

    // Something to lose: an edited document with its undo history.
    require(build_empty_document(editor), "the first document builds");
    execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("old"), 3);

    load_file(editor, path);
    check_document(editor);
    require(!editor.document.modified(), "a loaded or failed document is unmodified");
    require(editor.document.history().undo_list.empty() && editor.document.history().redo_list.empty(),
            "the old history is gone");
    if (const ErrorCode error = expected_error(files.script, file.size())) {
        require(shown.size() == 1 && shown[0].caption == "Failed to open",
                "a failed read shows the Failed to open box");
        require(shown[0].text == "Failed to open file: a.txt (" + std::to_string(error) + ")",
                "the box names the file and the read's code");
        require(!editor.document.file_path() && document_bytes(editor).empty() && editor.document.lines().count() == 1,
                "a failed load leaves an untitled empty document");
        return 0;
    }
    require(shown.empty(), "a whole read shows no box");
    require(editor.document.file_path() == path, "the document takes the file's path");
    require(files.delivered.size() == file.size(), "the reads gave as many bytes as the file had");
    require(document_bytes(editor) == files.delivered, "the document holds the bytes read");
    require(editor.document.column_extent() == expected_extent(files.delivered, editor.settings.tab_size),
            "the column extent is the widest line plus 2");
    require(save_file(editor), "the loaded document saves");
    require(files.contents.at(path) == files.delivered, "saving the loaded document writes the same bytes");
    return 0;
}
