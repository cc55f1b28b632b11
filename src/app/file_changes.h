// Noticing that another program changed the open file: the file's stamp is
// taken at each load and save and compared when the program becomes active.
#pragma once

namespace lumaret {

class Editor;

// Takes the stamp of file_path after a save. A file whose stamp cannot be
// read leaves none, so no change of it is ever reported.
void record_file_stamp(Editor& editor);

// When file_path's stamp differs from the recorded one, asks whether to
// reload the file: Yes loads it as Open does, No takes the new stamp so that
// only the next change asks again. An untitled document, a file without a
// recorded stamp and a file that no longer exists bring no question. Shows a
// message box, so it is called only from the program's own message loop.
void check_file_changed(Editor& editor);

}  // namespace lumaret
