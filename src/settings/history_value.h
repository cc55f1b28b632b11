// How a history list is spelled as one value of the settings file: items in
// double quotes separated by ",", with TAB, LF, CR, '"' and '\' escaped by a
// backslash.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace lumaret {

// The item that starts at `position`, which moves past it and its separator;
// nothing once `position` is at the end of `value`. An item ends at a "," or
// ";" outside quotes or at the end. Outside quotes bytes are taken as they
// are; a quoted segment runs to the next unescaped '"' or to the end, and in
// it a backslash with an unknown byte gives nothing, and a backslash that is
// the last byte ends the item.
std::optional<std::string> next_history_item(std::string_view value, std::size_t& position);

// The wide texts as one history value, oldest first.
class HistoryValueWriter {
public:
    void add(const WideString& item);
    const WideString& value() const { return value_; }

private:
    WideString value_;
    bool first_ = true;
};

}  // namespace lumaret
