// Text ranges drawn into their document's bytes, for tables of cases: `[`
// and `]` mark a range's ends, `|` an empty range.
#pragma once

#include <string>

#include "automation/text_ranges.h"
#include "support/fake_platform.h"

namespace lumaret::testing {

struct RangePicture {
    std::string bytes;  // the document, markers taken out
    TextRange range;
};

RangePicture read_range_picture(const std::string& picture);
// The document's bytes with the range's markers put in.
std::string range_picture(const LineTable& lines, TextRange range);

// Makes the document of a picture in the fixture's editor and returns its range.
TextRange make_range_document(EditorFixture& fixture, const std::string& picture);

}  // namespace lumaret::testing
