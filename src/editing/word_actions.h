// The caret commands built on word motion.
#pragma once

namespace lumaret {

struct DocumentView;

enum class WordDirection { left, right };

// Moves the caret one word, collapsing or extending the selection.
void move_by_word(DocumentView& editor, WordDirection direction, bool extend);
// Deletes the selection, then the word left of where it began; one undo step.
void delete_word_left(DocumentView& editor);

}  // namespace lumaret
