/*
 * Measures the lines to export, encodes them wholly in memory and only then opens the target, so a
 * picture that is too large or fails to encode leaves a file already at the path untouched. Once
 * an encoder is there, each failure shows a box before false is returned: the pixel limit, the
 * encoder's code in hexadecimal or the file error in decimal.
 */
#include "app/png_export.h"

#include <string>

#include "app/editor.h"
#include "common/text.h"
#include "view/image_export.h"

namespace lumaret {
namespace {

WideString size_text(std::int64_t pixels) { return widen(std::to_string(pixels)); }

WideString hex_text(std::uint32_t value) {
    WideString text = u"0x";
    // Takes four bits at a time from the top and keeps leading zeros, so 0x1F reads "0x0000001F".
    for (int shift = 28; shift >= 0; shift -= 4) text += u"0123456789ABCDEF"[(value >> shift) & 0xF];
    return text;
}

void report_failure(Editor& editor, const WideString& path, const WideString& code) {
    editor.platform.messages.show_message(
        limit_text(u"Failed to export image: " + last_path_component(path) + u" (" + code + u")"), u"Failed to export",
        MessageButtons::ok, MessageIcon::none, MessageOwner::main_window);
}

// The bytes go straight to the target: they are all encoded before the file
// is touched, so only the disk can fail, and then the part written goes.
ErrorCode write_image(Files& files, const WideString& path, const std::string& bytes) {
    const OpenResult created = files.create_for_writing(path);
    // Returns before the remove below: nothing was opened, so there is no handle to close and no
    // partial file to delete.
    if (created.error != error_code::success) return created.error;
    ErrorCode error = write_all(files, created.handle, bytes.data(), bytes.size());
    if (error == error_code::success) error = files.flush(created.handle);
    // Closed after success and failure alike, and before the remove, as Windows can refuse to
    // delete a file that is still open.
    files.close(created.handle);
    if (error != error_code::success) files.remove(path);
    return error;
}

}  // namespace

bool png_export_fits(Editor& editor) {
    const ImageSize size = image_size(editor, lines_to_export(editor));
    if (fits_an_image(size)) return true;
    editor.platform.messages.show_message(
        u"The image would be " + size_text(size.width) + u" \u00D7 " + size_text(size.height) +
            u" pixels, but an exported image can be at most 32,767 pixels wide and 32,767 pixels high."
            u"\n\nSelect fewer lines and export again.",
        u"Export as PNG", MessageButtons::ok, MessageIcon::warning, MessageOwner::main_window);
    return false;
}

bool export_png(Editor& editor, const WideString& path) {
    // The encoder is tested first, so a system without one never shows the size box.
    if (editor.image_encoder == nullptr || !png_export_fits(editor)) return false;
    const ImageLines lines = lines_to_export(editor);
    const EncodedImage image = encode_lines_as_png(editor, *editor.image_encoder, lines, image_size(editor, lines));
    if (image.error != 0) {
        report_failure(editor, path, hex_text(image.error));
        return false;
    }
    const ErrorCode error = write_image(editor.platform.files, path, image.bytes);
    if (error != error_code::success) {
        report_failure(editor, path, decimal_text(static_cast<std::int32_t>(error)));
        return false;
    }
    return true;
}

std::optional<WideString> png_name_for(const std::optional<WideString>& document_path) {
    if (!document_path) return std::nullopt;
    const std::size_t name = document_path->find_last_of(u"\\/");
    const std::size_t dot = document_path->rfind(u'.');
    // A dot counts only inside the file name and not as its first character: "C:\a.b\notes" gives
    // "C:\a.b\notes.png", and "C:\.profile" gives "C:\.profile.png".
    const bool has_extension = dot != WideString::npos && (name == WideString::npos || dot > name + 1);
    return document_path->substr(0, has_extension ? dot : WideString::npos) + u".png";
}

}  // namespace lumaret
