// What is searched for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lumaret {

// The texts and options, in the font code page's bytes; kept across searches.
struct SearchTexts {
    std::optional<std::vector<std::uint8_t>> find_string;
    std::optional<std::vector<std::uint8_t>> replace_string;
    bool match_case = false;  // else A-Z fold to a-z on both sides
    bool match_whole_word = false;
};

}  // namespace lumaret
