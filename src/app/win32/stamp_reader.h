// Reading the open file's stamp away from the window for files on other
// machines: opening one on a share that went offline can take the network's
// whole timeout, 30 s or more, which the window must not wait for.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/types.h"

namespace lumaret::win32 {

// Posted to the main window when a read started by `StampReader` is done.
// Like the check itself it is acted on only in the program's own loop; a
// modal loop drops it and the answer waits, unused, for the next check.
inline constexpr UINT stamp_read_message = WM_APP + 5;

class StampReader {
public:
    using ReadStamp = std::function<ErrorCode(const WideString& path, FileStamp& stamp)>;
    using IsRemote = std::function<bool(const WideString& path)>;

    struct Answer {
        WideString path;
        ErrorCode error;
        FileStamp stamp;
    };

    StampReader();

    // True for a UNC path and for a file on a network drive.
    bool is_remote(const WideString& path) const { return is_remote_(path); }
    // Reads the stamp of `path` on a thread of its own, which touches nothing
    // but its own copy of the path and posts `stamp_read_message` to `window`
    // when done. Nothing while an earlier read is still waiting.
    void start(HWND window, const WideString& path);
    // The answer of the read that finished, once.
    std::optional<Answer> take_answer();

    // Tests stand in for the network with these.
    void set_reader(ReadStamp read) { read_ = std::move(read); }
    void set_remote_test(IsRemote is_remote) { is_remote_ = std::move(is_remote); }

private:
    struct Read;

    ReadStamp read_;
    IsRemote is_remote_;
    // Shared with its thread, which a read stuck on the network outlives the
    // program's windows in; the process's end takes it with it.
    std::shared_ptr<Read> current_;
};

}  // namespace lumaret::win32
