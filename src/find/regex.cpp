#include "find/regex.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>

namespace lumaret {

struct Regex::Engine {
    explicit Engine(const std::string& pattern, const RE2::Options& options) : re(pattern, options) {}
    RE2 re;
};

namespace {

// Case is left to the pattern (see fold_ascii_only).
RE2::Options byte_options() {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    return options;
}

// Lumaret's word bytes; RE2's \b and \w agree for ASCII, but a whole-word
// match is judged by the bytes next to it, which \b does not do for a match
// that starts or ends with a non-word byte.
constexpr std::string_view not_word = "[^0-9A-Za-z_]";

int hex_digit(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

bool is_line_byte(int value) { return value == '\n' || value == '\r'; }

bool is_ascii_letter(int value) { return (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z'); }

std::string hex_escape(int value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {'\\', 'x', digits[(value >> 4) & 15], digits[value & 15]};
}

// Reads the escape at pattern[i] (a backslash), leaving i on its last byte;
// the byte it stands for, or -1 for a class such as \d or \pL.
int read_escape(std::string_view pattern, std::size_t& i) {
    if (i + 1 >= pattern.size()) return -1;
    const auto escaped = static_cast<std::uint8_t>(pattern[++i]);
    if (escaped == 'x') {
        int value = 0;
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            for (i += 2; i < pattern.size() && pattern[i] != '}'; ++i)
                value = value * 16 + std::max(hex_digit(pattern[i]), 0);
            return value;
        }
        for (int n = 0; n < 2 && i + 1 < pattern.size() && hex_digit(pattern[i + 1]) >= 0; ++n)
            value = value * 16 + hex_digit(pattern[++i]);
        return value;
    }
    if (escaped >= '0' && escaped <= '7') {
        int value = escaped - '0';
        for (int n = 0; n < 2 && i + 1 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '7'; ++n)
            value = value * 8 + (pattern[++i] - '0');
        return value;
    }
    if (escaped == 'p' || escaped == 'P') {
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            while (i < pattern.size() && pattern[i] != '}') ++i;
        } else if (i + 1 < pattern.size()) {
            ++i;
        }
        return -1;
    }
    switch (escaped) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'f': return '\f';
        case 'v': return '\v';
        case 'a': return '\a';
        default: return is_ascii_letter(escaped) ? -1 : escaped;
    }
}

// The other case of the ASCII letters in [low, high], as class ranges.
std::string other_case_ranges(int low, int high) {
    std::string ranges;
    for (const auto& [from, to, shift] : {std::array<int, 3>{'A', 'Z', 32}, std::array<int, 3>{'a', 'z', -32}}) {
        const int a = std::max(low, from);
        const int b = std::min(high, to);
        if (a <= b) ranges += hex_escape(a + shift) + "-" + hex_escape(b + shift);
    }
    return ranges;
}

// Copies the class that starts at pattern[i] ('['), adding the other case of
// every ASCII letter in it; i ends on its closing bracket.
void fold_class(std::string_view pattern, std::size_t& i, std::string& out) {
    const std::size_t open = i;
    std::string extra;
    ++i;
    if (i < pattern.size() && pattern[i] == '^') ++i;
    for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); ++i, first = false) {
        if (pattern.substr(i, 2) == "[:") {
            const std::size_t close = pattern.find(":]", i + 2);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        int low = static_cast<std::uint8_t>(pattern[i]);
        if (pattern[i] == '\\') low = read_escape(pattern, i);
        int high = low;
        if (low >= 0 && i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            i += 2;
            high = static_cast<std::uint8_t>(pattern[i]);
            if (pattern[i] == '\\') high = read_escape(pattern, i);
        }
        if (low >= 0 && high >= low) extra += other_case_ranges(low, high);
    }
    out.append(pattern.substr(open, i - open));
    out += extra;
    if (i < pattern.size()) out += ']';
}

// The pattern with ASCII letters matching either case and every other byte,
// those from 0x80 up included, only itself: RE2 would fold Latin-1 letters
// such as 0xC9 and 0xE9 into each other. Escapes, group names and flags are
// copied as they stand.
std::string fold_ascii_only(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && pattern.substr(i, 2) == "\\Q") {
            const std::size_t end = pattern.find("\\E", i + 2);
            const std::string_view quoted = pattern.substr(i + 2, end == std::string_view::npos ? end : end - i - 2);
            for (const char q : quoted) {
                out += is_ascii_letter(static_cast<std::uint8_t>(q))
                           ? std::string{'[', q, static_cast<char>(q ^ 0x20), ']'}
                           : hex_escape(static_cast<std::uint8_t>(q));
            }
            i = end == std::string_view::npos ? pattern.size() : end + 1;
        } else if (c == '\\') {
            const std::size_t start = i;
            read_escape(pattern, i);
            out.append(pattern.substr(start, i - start + 1));
        } else if (c == '[') {
            fold_class(pattern, i, out);
        } else if (c == '(' && pattern.substr(i, 2) == "(?") {
            // Flags and group names: up to the ':' or ')' or '>' that ends them.
            const std::size_t end = pattern.find_first_of(":)>", i + 2);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() - 1 : end;
            out.append(pattern.substr(i, stop - i + 1));
            i = stop;
        } else if (is_ascii_letter(static_cast<std::uint8_t>(c))) {
            out += {'[', c, static_cast<char>(c ^ 0x20), ']'};
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the pattern holds $ outside a class, or \A or \z.
bool anchors_to_text_ends(std::string_view pattern) {
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < pattern.size() && !in_class && (pattern[i + 1] == 'A' || pattern[i + 1] == 'z')) return true;
            ++i;
        } else if (c == '[' && !in_class) {
            in_class = true;
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') ++i;
        } else if (c == ']' && in_class) {
            in_class = false;
        } else if (c == '$' && !in_class) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool pattern_names_line_break(std::span<const std::uint8_t> pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (is_line_byte(pattern[i])) return true;
        if (pattern[i] != '\\' || i + 1 == pattern.size()) continue;
        const std::uint8_t escaped = pattern[++i];
        if (escaped == 'n' || escaped == 'r') return true;
        if (escaped == 'x') {
            int value = 0;
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '{') {
                for (++j; j < pattern.size() && hex_digit(pattern[j]) >= 0; ++j)
                    value = value * 16 + hex_digit(pattern[j]);
            } else {
                for (int n = 0; n < 2 && j < pattern.size() && hex_digit(pattern[j]) >= 0; ++n, ++j)
                    value = value * 16 + hex_digit(pattern[j]);
            }
            if (is_line_byte(value)) return true;
        } else if (escaped >= '0' && escaped <= '7') {
            int value = 0;
            std::size_t j = i;
            for (int n = 0; n < 3 && j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '7'; ++n, ++j)
                value = value * 8 + (pattern[j] - '0');
            if (is_line_byte(value)) return true;
        }
    }
    return false;
}

Regex::Regex(std::span<const std::uint8_t> pattern, bool match_case, bool whole_word)
    : spans_lines_(pattern_names_line_break(pattern)), whole_word_(whole_word) {
    std::string text(pattern.begin(), pattern.end());
    const RE2::Options options = byte_options();
    {
        // The pattern on its own, so that a message quotes only what was typed.
        const RE2 alone(text, options);
        if (!alone.ok()) {
            error_ = alone.error();
            return;
        }
    }
    fits_runs_of_lines_ = !spans_lines_ && !anchors_to_text_ends(text);
    if (!match_case) text = fold_ascii_only(text);
    // ^ and $ are line starts and ends, which matters only where a match may
    // span lines; a \Q without \E would take the closing bracket in.
    for (const char* close : {"", "\\E"}) {
        std::string wrapped = "(?m:" + text + close + ")";
        if (whole_word)
            wrapped = "(?:" + std::string(not_word) + "|^)(" + wrapped + ")(?:$|" + std::string(not_word) + ")";
        engine_ = std::make_unique<Engine>(wrapped, options);
        if (engine_->re.ok()) return;
    }
    error_ = engine_->re.error();
    engine_.reset();
}

Regex::~Regex() = default;

bool Regex::valid() const { return engine_ != nullptr; }

int Regex::group_count() const {
    if (!engine_) return 0;
    return engine_->re.NumberOfCapturingGroups() - (whole_word_ ? 1 : 0);
}

bool Regex::find(std::string_view text, std::size_t from, std::size_t end_limit, RegexSpan& match,
                 std::size_t no_empty_at, RegexGroups* groups) const {
    if (!engine_) return false;
    const RE2& re = engine_->re;
    // Only the groups a replacement can name are asked for.
    const int own = std::min(group_count(), static_cast<int>(named_groups) - 1);
    // With whole word, group 1 is the match and the bytes around it are context.
    const int first = whole_word_ ? 1 : 0;
    const int wanted = groups != nullptr ? first + 1 + own : first + 1;
    std::array<re2::StringPiece, named_groups + 1> found;
    const re2::StringPiece all(text.data(), text.size());
    const std::size_t limit = std::min(end_limit, text.size());
    const std::size_t endpos = whole_word_ ? std::min(limit + 1, text.size()) : limit;
    std::size_t at = from;
    while (at <= limit) {
        // A whole word's leading byte stands just before it.
        const std::size_t startpos = whole_word_ && at > 0 ? at - 1 : at;
        if (startpos > endpos || !re.Match(all, startpos, endpos, RE2::UNANCHORED, found.data(), wanted)) {
            return false;
        }
        const re2::StringPiece& hit = found[static_cast<std::size_t>(first)];
        const auto start = static_cast<std::size_t>(hit.data() - text.data());
        const std::size_t end = start + hit.size();
        if (start < at || end > limit || (start == end && start == no_empty_at)) {
            at = std::max(at, start) + 1;
            continue;
        }
        match = {start, end};
        if (groups != nullptr) {
            groups->fill(RegexSpan{});
            for (int g = 0; g <= own; ++g) {
                const re2::StringPiece& part = found[static_cast<std::size_t>(first + g)];
                if (part.data() == nullptr) continue;
                const auto part_start = static_cast<std::size_t>(part.data() - text.data());
                (*groups)[static_cast<std::size_t>(g)] = {part_start, part_start + part.size()};
            }
        }
        return true;
    }
    return false;
}

void expand_replacement(std::span<const std::uint8_t> replacement, std::string_view text, const RegexGroups& groups,
                        std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const std::uint8_t byte = replacement[i];
        if (byte == '\\' && i + 1 < replacement.size()) {
            const std::uint8_t next = replacement[i + 1];
            if (next == '\\') {
                out.push_back('\\');
                ++i;
                continue;
            }
            if (next >= '0' && next <= '9') {
                const auto g = static_cast<std::size_t>(next - '0');
                if (g < groups.size() && groups[g].start != RegexSpan::absent) {
                    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(groups[g].start),
                               text.begin() + static_cast<std::ptrdiff_t>(groups[g].end));
                }
                ++i;
                continue;
            }
        }
        out.push_back(byte);
    }
}

}  // namespace lumaret
