#include "find/replace_all_plan.h"

#include "document/words.h"
#include "find/search_texts.h"
#include "view/document_view.h"
#include "find/search.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

// A byte next to an occurrence as the whole-word test sees it; none at the
// ends of a line.
constexpr int no_byte = -1;

bool is_word(int byte) { return byte != no_byte && is_word_byte(static_cast<std::uint8_t>(byte)); }

// The occurrences are found in the unchanged document, while the loop tests
// each one with the earlier replacements made. An occurrence ends before the
// origin and starts after the text put in for the one before it, so that
// shows only in the byte a whole-word test sees before an occurrence that
// touches the one replaced just before it.
class Planner {
public:
    Planner(const DocumentView& editor, const SearchTexts& texts, const std::vector<std::uint8_t>& replacement,
            ReplacePlan& plan)
        : editor_(editor),
          texts_(texts),
          replacement_(replacement),
          plan_(plan),
          find_length_(static_cast<std::int32_t>(texts.find_string->size())),
          whole_word_(texts.match_whole_word),
          origin_(editor.search.origin.value_or(BytePos{-1, 0})) {}

    bool run() {
        std::int32_t index = editor_.selection.start.line;
        const std::int32_t first = editor_.selection.start.offset;
        if (index == origin_.line && first < origin_.offset && origin_.offset <= first + find_length_) return false;
        take(index, first, first == 0 ? no_byte : line(index).data[first - 1]);
        std::int32_t from = first + find_length_;
        bool wrapped = false;
        // An occurrence whose removal would take in the origin moves it in a
        // way of its own; the loop replaces that one, so the plan ends before it.
        while (index != origin_.line || origin_.offset < from) {
            take_line(index, from, line(index).length + 1);
            if (index == editor_.document.lines().count() - 1) {
                if (!wrapped) plan_.first_run = plan_.order.size();
                wrapped = true;
                index = 0;
            } else {
                ++index;
            }
            from = 0;
            trail_ = Trail{};
        }
        take_line(index, from, origin_.offset - find_length_);
        if (!wrapped) plan_.first_run = plan_.order.size();
        return true;
    }

private:
    // The replacements made so far along the current run of a line.
    struct Trail {
        std::int32_t end = -1;      // old offset right after the occurrence replaced last
        int byte_before = no_byte;  // the byte before that occurrence when it was replaced
    };

    Line line(std::int32_t index) const { return editor_.document.whole_line(index); }

    int byte_before(const Line& l, std::int32_t at) const {
        if (at == trail_.end) return replacement_.empty() ? trail_.byte_before : replacement_.back();
        return at == 0 ? no_byte : l.data[at - 1];
    }

    void take(std::int32_t index, std::int32_t at, int before) {
        plan_.order.push_back({index, at, static_cast<std::uint32_t>(plan_.order.size())});
        trail_ = {at + find_length_, before};
    }

    // Takes the occurrences that start in [from, to) of a line.
    void take_line(std::int32_t index, std::int32_t from, std::int32_t to) {
        const Line& l = line(index);
        for (std::int32_t at = find_bytes_in_line(editor_, texts_, index, from, to); at >= 0;
             at = find_bytes_in_line(editor_, texts_, index, from, to)) {
            const int before = byte_before(l, at);
            const int after = at + find_length_ < l.length ? l.data[at + find_length_] : no_byte;
            if (whole_word_ && (is_word(before) || is_word(after))) {
                from = at + 1;
                continue;
            }
            take(index, at, before);
            from = at + find_length_;
        }
    }

    const DocumentView& editor_;
    const SearchTexts& texts_;
    const std::vector<std::uint8_t>& replacement_;
    ReplacePlan& plan_;
    const std::int32_t find_length_;
    const bool whole_word_;
    const BytePos origin_;
    Trail trail_;
};

}  // namespace

bool plan_replacements(const DocumentView& editor, const SearchTexts& texts,
                       const std::vector<std::uint8_t>& replacement, ReplacePlan& plan) {
    plan = ReplacePlan{};
    if (Planner(editor, texts, replacement, plan).run()) return true;
    plan = ReplacePlan{};
    return false;
}

}  // namespace lumaret
