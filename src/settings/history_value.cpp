/*
 * Turns a history into one settings value and back. The reader is called again and again with the
 * same `position` until it gives nothing, while the writer only produces the fully quoted form,
 * which is stricter than what the reader accepts.
 */
#include "settings/history_value.h"

namespace lumaret {
namespace {

// The byte an escape stands for; nothing for a backslash before any other byte.
std::optional<char> unescaped(char letter) {
    switch (letter) {
        case '"': return '"';
        case '\\': return '\\';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> next_history_item(std::string_view value, std::size_t& position) {
    if (position >= value.size()) return std::nullopt;
    std::string item;
    bool quoted = false;
    while (position < value.size()) {
        const char c = value[position++];
        if (c == '"') {
            // A quote switches the mode and is not kept, so a"b,c"d is the single item ab,cd.
            quoted = !quoted;
        } else if (!quoted) {
            // `position` is already past the separator. The value ",a" gives an empty item and
            // then a, but "a," gives only a.
            if (c == ',' || c == ';') return item;
            item += c;
        } else if (c == '\\') {
            if (position == value.size()) return item;
            if (const std::optional<char> byte = unescaped(value[position++])) item += *byte;
        } else {
            item += c;
        }
    }
    return item;
}

void HistoryValueWriter::add(const WideString& item) {
    if (!first_) value_ += u',';
    first_ = false;
    value_ += u'"';
    for (const char16_t c : item) {
        switch (c) {
            case u'\t': value_ += u"\\t"; break;
            case u'\n': value_ += u"\\n"; break;
            case u'\r': value_ += u"\\r"; break;
            case u'"': value_ += u"\\\""; break;
            case u'\\': value_ += u"\\\\"; break;
            default: value_ += c;
        }
    }
    value_ += u'"';
}

}  // namespace lumaret
