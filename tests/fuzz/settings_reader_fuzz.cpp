// Any bytes as "lumaret.ini": loading must neither crash nor hang, must keep
// the settings and histories within their rules, and what it writes back
// must read back to the same file after one more round.
#include <cstdint>
#include <set>
#include <string>

#include "app/editor.h"
#include "settings/settings_file.h"
#include "support/document_check.h"
#include "support/fake_platform.h"
#include "support/memory_files.h"

namespace lumaret::fuzzing {
namespace {

void check_history(const HistoryList& list, bool empty_allowed) {
    require(list.size() <= history_limit, "a history holds at most 20 entries");
    std::set<std::string> seen;
    for (const HistoryEntry& entry : list) {
        require(seen.insert(entry.text).second, "a history never holds the same bytes twice");
        require(entry.text.find('\0') == std::string::npos, "a history entry holds no NUL");
        require(empty_allowed || !entry.text.empty(), "the find history holds no empty text");
    }
}

// Loads the file into a fresh editor, checks it and saves it; returns what was saved.
std::string load_check_save(testing::FakePorts& ports, testing::MemoryFiles& files, const WideString& ini) {
    Editor editor(ports.with(files));
    load_settings(editor.platform, editor.settings, editor.histories);
    require(editor.settings.tab_size >= min_tab_size && editor.settings.tab_size <= max_tab_size,
            "the tab size lies within 1..256");
    check_history(editor.histories.find_history, false);
    check_history(editor.histories.replace_history, true);
    save_settings(editor.platform, editor.settings, editor.histories);
    require(!files.contents.contains(ini + u".tmp"), "the temporary file is gone after a save");
    return files.contents.at(ini);
}

}  // namespace
}  // namespace lumaret::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    testing::FakePorts ports;
    testing::MemoryFiles files;
    const WideString ini = files.program_folder + u"lumaret.ini";
    files.contents[ini] = std::string(reinterpret_cast<const char*>(data), size);
    // The first save may still differ from the input: items read under one
    // code page and written under a later one, or texts that converted to
    // the same bytes and merged. From then on the file must stay as it is.
    load_check_save(ports, files, ini);
    const std::string second = load_check_save(ports, files, ini);
    const std::string third = load_check_save(ports, files, ini);
    require(second == third, "a saved file reads back to the same file");
    return 0;
}
