// The parts of UI Automation's provider interfaces that the mingw-w64 headers
// lack: the Text pattern's interfaces, their enumerations and the identifiers
// the provider answers with, as Windows defines them.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <uiautomationcore.h>

namespace lumaret::win32::uia {

// Ordered from the smallest unit to the largest. Clients send these numbers, and the range
// provider casts them straight to the program's own TextUnit, so renumbering either side would
// change which unit is meant.
enum TextUnit { TextUnit_Character = 0, TextUnit_Format = 1, TextUnit_Word = 2, TextUnit_Line = 3,
                TextUnit_Paragraph = 4, TextUnit_Page = 5, TextUnit_Document = 6 };
enum TextPatternRangeEndpoint { TextPatternRangeEndpoint_Start = 0, TextPatternRangeEndpoint_End = 1 };
// Single suits a provider whose ranges refuse AddToSelection and RemoveFromSelection.
enum SupportedTextSelection { SupportedTextSelection_None = 0, SupportedTextSelection_Single = 1,
                              SupportedTextSelection_Multiple = 2 };

// Passed by value to RangeFromPoint, so its two doubles are part of the binary interface and may
// not be reordered or narrowed.
struct UiaPoint {
    double x;
    double y;
};

// The system and its clients compare these identifiers by number; a wrong one compiles but is
// silently taken for something else or ignored.
inline constexpr LONG root_object_id = -25;  // UiaRootObjectId
inline constexpr int text_pattern_id = 10014;
inline constexpr int text_pattern2_id = 10024;
inline constexpr int control_type_property_id = 30003;
inline constexpr int name_property_id = 30005;
inline constexpr int has_keyboard_focus_property_id = 30008;
inline constexpr int is_keyboard_focusable_property_id = 30009;
inline constexpr int automation_id_property_id = 30011;
inline constexpr int is_text_pattern_available_property_id = 30040;
inline constexpr int document_control_type_id = 50030;
// The two attributes GetAttributeValue answers with a value; others get the reserved "not
// supported" object.
inline constexpr int font_name_attribute_id = 40005;
inline constexpr int is_read_only_attribute_id = 40015;
inline constexpr int focus_changed_event_id = 20005;
inline constexpr int text_selection_changed_event_id = 20014;
inline constexpr int text_changed_event_id = 20015;
// The literal does not fit a signed 32-bit value, hence the cast. Its top bit is set, so FAILED()
// holds for it, as it does for invalid_operation.
inline constexpr HRESULT element_not_available = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT invalid_operation = static_cast<HRESULT>(0x80131509);

// Clients call by position in the virtual table, not by name. After IUnknown's three methods in
// slots 0 to 2, Clone is slot 3 and GetChildren slot 20. Reordering, inserting or removing a
// method would still compile here but make clients call the wrong function.
struct ITextRangeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                                       ITextRangeProvider* target_range,
                                                       TextPatternRangeEndpoint target_endpoint, int* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                    ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignore_case,
                                               ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count,
                                                         int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                                          ITextRangeProvider* target_range,
                                                          TextPatternRangeEndpoint target_endpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL align_to_top) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) = 0;
};

// The document-level half of the Text pattern, which hands out the ranges above. Its methods take
// slots 3 to 8, and the same rule about their order applies.
struct ITextProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) = 0;
    // Ranges returned through a pointer carry a reference that the caller must release.
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* selection) = 0;
};

// Extends the first interface, so its own methods follow in slots 9 and 10 and one pointer can
// answer for both IIDs.
struct ITextProvider2 : public ITextProvider {
    virtual HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple* annotation,
                                                          ITextRangeProvider** range) = 0;
    // `is_active` tells the client whether the control that owns the caret has the keyboard focus.
    virtual HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* is_active, ITextRangeProvider** range) = 0;
};

// QueryInterface compares all 16 bytes, so these must equal the system's values exactly; one wrong
// digit and a client's request would be answered with E_NOINTERFACE.
inline constexpr IID text_range_provider_iid = {
    0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};
inline constexpr IID text_provider_iid = {
    0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
inline constexpr IID text_provider2_iid = {
    0x0dc5e6ed, 0x3e16, 0x4bf1, {0x8f, 0x9a, 0xa9, 0x79, 0x87, 0x8b, 0xc1, 0x95}};

}  // namespace lumaret::win32::uia
