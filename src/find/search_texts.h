// What is searched for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumaret {

class Regex;

// The texts and options, in the font code page's bytes; kept across searches.
struct SearchTexts {
    std::optional<std::vector<std::uint8_t>> find_string;
    std::optional<std::vector<std::uint8_t>> replace_string;
    bool match_case = false;  // else A-Z fold to a-z on both sides
    bool match_whole_word = false;
    // The find text compiled as a regular expression, made at its first use
    // and dropped when the text or an option changes.
    std::shared_ptr<const Regex> regex;
};

}  // namespace lumaret
