// What the document tells whoever shows it. The edit primitives report every
// change here instead of repainting, laying out or retitling themselves.
#pragma once

#include <cstdint>

namespace lumaret {

class DocumentObserver {
public:
    // The bytes of `line` changed from `column` to its end.
    virtual void line_changed(std::int32_t line, std::int32_t column) = 0;
    // Lines came or went right after `line`: every line below it moved.
    virtual void lines_moved(std::int32_t line) = 0;
    // Lines anywhere changed at once.
    virtual void all_lines_changed() = 0;
    // The line count or the widest line may have changed.
    virtual void extent_changed() = 0;
    // The document's `modified` flag changed.
    virtual void modified_changed() = 0;

protected:
    ~DocumentObserver() = default;
};

}  // namespace lumaret
