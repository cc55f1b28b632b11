// Export as PNG: the document, or its selected lines, written as a picture
// of the cells the screen shows at zoom 1.
#pragma once

#include <optional>

#include "platform/types.h"

namespace lumaret {

class Editor;

// Whether the picture of the lines to export fits a PNG image; when it does
// not, the user is told the limit and to select fewer lines.
bool png_export_fits(Editor& editor);

// Writes the picture to `path`, replacing a file there. False, after a box
// that says why, when it is too large, cannot be encoded or cannot be
// written (a file cut short is removed); false without a box on a system
// that encodes no pictures.
bool export_png(Editor& editor, const WideString& path);

// The name the export offers: the document's path with ".png" in place of
// its file name's extension; none for an untitled document.
std::optional<WideString> png_name_for(const std::optional<WideString>& document_path);

}  // namespace lumaret
