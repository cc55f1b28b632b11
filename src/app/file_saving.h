// Saving the editor's document to its file.
#pragma once

namespace lumaret {

class Editor;

// Writes "<file_path>.tmp", forces it to disk and moves it over file_path,
// trying again for a moment while another program holds either. False after
// the "Failed to save" box; `modified` then stays as it was, file_path holds
// its old bytes or the new ones, and the temporary file is gone unless it is
// the only copy of the new bytes (the box then names it).
bool save_file(Editor& editor);
// Truncates file_path and writes into it, so every name of the file (a hard
// link, say) sees the new contents; it keeps its attributes.
bool save_file_direct(Editor& editor);

}  // namespace lumaret
