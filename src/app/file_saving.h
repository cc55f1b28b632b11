// Saving the editor's document to its file.
#pragma once

namespace lumaret {

class Editor;

// Writes "<file_path>.tmp", forces it to disk and moves it over file_path.
// False after the "Failed to save" box; `modified` then stays as it was.
bool save_file(Editor& editor);
// Truncates file_path and writes into it, so every name of the file (a hard
// link, say) sees the new contents.
bool save_file_direct(Editor& editor);

}  // namespace lumaret
