// Any bytes and any UTF-16 text through the hexadecimal, UTF-8 and UTF-16
// forms of the insert dialogs: bytes shown and read back are the same bytes
// (up to the first zero unit for UTF-16), text read as bytes and shown again
// is the same text where the form can carry it, and reading any text is safe.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "dialogs/text_codecs.h"
#include "support/document_check.h"

namespace lumaret::fuzzing {
namespace {

std::basic_string_view<std::uint8_t> view(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

bool has_unpaired_surrogate(const WideString& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

void check_bytes(std::basic_string_view<std::uint8_t> bytes) {
    const WideString hex = hex_text(bytes);
    require(hex_bytes(hex) == Bytes(bytes.begin(), bytes.end()), "bytes shown in hexadecimal read back");
    require(hex.size() == bytes.size() * 2 + (bytes.empty() ? 0 : (bytes.size() - 1) / 16 * 2),
            "two digits a byte and CR LF after every full row but the last");

    const WideString utf8 = utf8_text(bytes);
    require(!has_unpaired_surrogate(utf8), "UTF-8 decodes to no unpaired surrogate");
    require(utf8_text(view(utf8_bytes(utf8))) == utf8, "decoded UTF-8 encodes and decodes to itself");
    if (utf8.find(u'\uFFFD') == WideString::npos) {
        require(utf8_bytes(utf8) == Bytes(bytes.begin(), bytes.end()), "well-formed UTF-8 reads back to its bytes");
    }

    const WideString utf16 = utf16_text(bytes);
    const Bytes back = utf16_bytes(utf16);
    require(back.size() == utf16.size() * 2 && std::equal(back.begin(), back.end(), bytes.begin()),
            "UTF-16 units read back to the bytes they came from");
    require(utf16.find(u'\0') == WideString::npos, "UTF-16 text stops at a zero unit");
}

void check_text(const WideString& text) {
    const Bytes hex = hex_bytes(text);
    const auto digits = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char16_t c) { return c != u'\r' && c != u'\n'; }));
    require(hex.size() == digits / 2, "hexadecimal text gives a byte for every two characters");

    if (!has_unpaired_surrogate(text)) {
        const Bytes utf8 = utf8_bytes(text);
        require(utf8_text(view(utf8)) == text, "text without unpaired surrogates survives UTF-8");
    }
    const Bytes utf16 = utf16_bytes(text);
    require(utf16_text(view(utf16)) == text.substr(0, text.find(u'\0')),
            "text survives UTF-16 up to its first zero unit");
}

}  // namespace
}  // namespace lumaret::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    check_bytes({data, size});
    WideString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    check_text(text);
    return 0;
}
