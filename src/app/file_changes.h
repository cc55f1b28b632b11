// Noticing that another program changed the open file: the file's stamp is
// taken at each load and save and compared when the program becomes active.
#pragma once

#include <optional>

#include "platform/files.h"
#include "platform/types.h"

namespace lumaret {

class Editor;

// Takes the stamp of file_path after a save. A file whose stamp cannot be
// read leaves none, so no change of it is ever reported.
void record_file_stamp(Editor& editor);

// The file whose stamp a check reads: none for an untitled document or a
// file without a recorded stamp, which bring no question.
std::optional<WideString> file_to_check(const Editor& editor);

// When file_path's stamp differs from the recorded one, asks whether to
// reload the file: Yes reads it again in place, No takes the new stamp so that
// only the next change asks again. A file that no longer exists brings no
// question. Shows a message box, so it is called only from the program's own
// message loop.
void check_file_changed(Editor& editor);

// The same with the stamp of `path` already read, with `error` from that
// read; nothing when the document's file is no longer `path`.
void answer_file_stamp(Editor& editor, const WideString& path, ErrorCode error, const FileStamp& now);

}  // namespace lumaret
