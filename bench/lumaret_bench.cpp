// Times the core's real code paths on a given file; prints "NAME SECONDS".
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/editor.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/writer.h"
#include "editing/executor.h"
#include "find/search.h"
#include "posix_platform.h"

namespace lumaret::bench {
namespace {

struct BenchPlatform {
    PosixHeap heap;
    PosixFiles files;
    ConsoleMessages messages;
    NoWindow window;
    NoClock clock;
    NoClipboard clipboard;
    Latin1CodePages code_pages;
    Platform platform{heap, files, messages, window, clock, clipboard, code_pages};
};

template <typename Action>
bool timed(const char* name, Action action) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = action();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%s %.3f\n", name, seconds.count());
    return ok;
}

bool load(Editor& editor, BenchPlatform& bench, const char* file) {
    return timed("load", [&] {
        load_file(editor, path_from(file));
        return bench.messages.shown == 0;
    });
}

std::int32_t run(Editor& editor, ActionCode code, const char* text = "") {
    return execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(text),
                          static_cast<std::int32_t>(std::strlen(text)));
}

int usage() {
    std::fprintf(stderr,
                 "usage: lumaret-bench load FILE\n"
                 "       lumaret-bench save FILE OUT\n"
                 "       lumaret-bench find FILE TEXT\n"
                 "       lumaret-bench replace-all FILE FIND REPL\n");
    return 2;
}

}  // namespace
}  // namespace lumaret::bench

int main(int argc, char** argv) {
    using namespace lumaret;
    using namespace lumaret::bench;
    if (argc < 3) return usage();
    BenchPlatform bench;
    Editor editor(bench.platform);
    build_empty_document(editor);
    if (std::strcmp(argv[1], "load") == 0 && argc == 3) {
        return load(editor, bench, argv[2]) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "save") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        editor.state.file_path = path_from(argv[3]);
        return timed("save", [&] { return save_file(editor); }) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "find") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        run(editor, ActionCode::set_find_text, argv[3]);
        return timed("find", [&] { return find_next(editor, 1, false, true); }) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "replace-all") == 0 && argc == 5) {
        if (!load(editor, bench, argv[2])) return 1;
        run(editor, ActionCode::set_find_text, argv[3]);
        run(editor, ActionCode::set_replace_text, argv[4]);
        timed("replace_all", [&] { return run(editor, ActionCode::replace_all) == 0; });
        timed("undo", [&] { return run(editor, ActionCode::undo) == 0; });
        timed("redo", [&] { return run(editor, ActionCode::redo) == 0; });
        return 0;
    }
    return usage();
}
