// Shows the document's changes in the main window: repaints what changed,
// lays the view out anew and keeps the title's modified mark.
#pragma once

#include "document/document_observer.h"

namespace lumaret {

class Editor;

class DocumentDisplay final : public DocumentObserver {
public:
    explicit DocumentDisplay(Editor& editor);

    void text_changing(const Document& document, const TextChange& change) noexcept override;
    void line_changed(std::int32_t line, std::int32_t column) noexcept override;
    void lines_moved(std::int32_t line) noexcept override;
    void all_lines_changed() noexcept override;
    void extent_changed() noexcept override;
    void modified_changed() noexcept override;

private:
    Editor& editor_;
};

}  // namespace lumaret
