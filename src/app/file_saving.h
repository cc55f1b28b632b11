// Saving the editor's document to its file.
#pragma once

namespace lumaret {

class Editor;

// Writes a new temporary file beside file_path ("<file_path>.tmp", or the
// first free "<file_path>.<n>.tmp"; a file of a taken name is never touched),
// forces it to disk and moves it over file_path, trying again for a moment
// while another program holds either. A symbolic link stays a link: the file
// it leads to is saved. A file of several names is written into after the
// temporary copy is on the disk, so every name sees the new bytes. False
// after the "Failed to save" box; `modified` then stays as it was, file_path
// holds its old bytes or the new ones, and the temporary file is gone unless
// it is the only complete copy of the new bytes (the box then names it).
bool save_file(Editor& editor);
// Writes into file_path itself, so every name of the file (a hard link, say)
// sees the new contents; it keeps its attributes. The file takes its new size
// before any byte is overwritten, so a full disk leaves it as it was.
bool save_file_direct(Editor& editor);

}  // namespace lumaret
