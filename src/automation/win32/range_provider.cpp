#include "automation/win32/range_provider.h"

#include "automation/range_search.h"
#include "common/heap_allocator.h"
#include "automation/glyph_text.h"
#include "automation/view_ranges.h"

#include <atomic>
#include <new>
#include <string>
#include <vector>

namespace lumaret::win32 {
namespace {

// Lets Compare and the endpoint calls recognise a range of this program's
// own behind the interface a client hands back.
constexpr IID own_range_iid = {0x6c1e2a57, 0x41d3, 0x4b8e, {0x9a, 0x1f, 0x3d, 0x52, 0x7e, 0x0b, 0x84, 0xc6}};

class RangeProvider final : public uia::ITextRangeProvider {
public:
    RangeProvider(SharedContext context, IRawElementProviderSimple* element, TextRange range)
        : context_(std::move(context)), element_(element), range_(range) {
        // The range keeps the element alive for as long as a client holds the range; the
        // destructor gives this reference back.
        element_->AddRef();
    }
    ~RangeProvider() { element_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // The private IID yields the same pointer as the public interface, which own() relies on
        // when it casts back.
        if (iid == IID_IUnknown || iid == uia::text_range_provider_iid || iid == own_range_iid) {
            *object = static_cast<uia::ITextRangeProvider*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because `delete this` destroys references_; nothing after
        // it may touch a member.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Clone(uia::ITextRangeProvider** clone) override {
        if (clone == nullptr) return E_INVALIDARG;
        *clone = nullptr;
        if (!alive()) return uia::element_not_available;
        *clone = make_range_provider(context_, element_, current());
        return *clone != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE Compare(uia::ITextRangeProvider* other, BOOL* same) override {
        if (same == nullptr) return E_INVALIDARG;
        *same = FALSE;
        RangeProvider* range = own(other);
        // A null or foreign range is an error, not merely unequal; `same` has already been set to
        // FALSE by then.
        if (range == nullptr) return E_INVALIDARG;
        if (!alive()) return uia::element_not_available;
        *same = current() == range->current();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE CompareEndpoints(uia::TextPatternRangeEndpoint endpoint, uia::ITextRangeProvider* target,
                                               uia::TextPatternRangeEndpoint target_endpoint, int* result) override {
        if (result == nullptr) return E_INVALIDARG;
        RangeProvider* range = own(target);
        if (range == nullptr) return E_INVALIDARG;
        if (!alive()) return uia::element_not_available;
        *result = compare_positions(end_of(current(), endpoint), end_of(range->current(), target_endpoint));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(uia::TextUnit unit) override {
        if (!alive()) return uia::element_not_available;
        // The cast carries the number over unchanged, so both TextUnit enumerations must number
        // their units alike.
        range_ = expand_to_unit(lines(), current(), static_cast<TextUnit>(unit));
        return S_OK;
    }

    // No attribute varies inside the document: there is no run to find.
    HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, uia::ITextRangeProvider** found) override {
        if (found == nullptr) return E_INVALIDARG;
        *found = nullptr;
        return alive() ? S_OK : uia::element_not_available;
    }

    HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignore_case,
                                       uia::ITextRangeProvider** found) override {
        if (found == nullptr || text == nullptr) return E_INVALIDARG;
        *found = nullptr;
        if (!alive()) return uia::element_not_available;
        const std::u16string_view wanted(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
        std::optional<TextRange> match;
        const bool searched = try_allocate([&] {
            const auto bytes = glyph_bytes(wanted);
            if (bytes && !bytes->empty()) {
                match = find_in_range(lines(), current(), *bytes, backward != FALSE, ignore_case != FALSE);
            }
        });
        if (!searched) return E_OUTOFMEMORY;
        if (match) {
            *found = make_range_provider(context_, element_, *match);
            if (*found == nullptr) return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) override {
        if (value == nullptr) return E_INVALIDARG;
        // Set to VT_EMPTY before anything can fail, so the caller can clear the value whatever is
        // returned.
        VariantInit(value);
        if (!alive()) return uia::element_not_available;
        if (attribute == uia::is_read_only_attribute_id) {
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_FALSE;
        } else if (attribute == uia::font_name_attribute_id) {
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(L"Lumaret 8x16 bitmap font");
            // A null BSTR passes for an empty string, so without this check a failed allocation
            // would look like a font without a name.
            if (value->bstrVal == nullptr) return E_OUTOFMEMORY;
        } else {
            // Any other attribute gets UI Automation's reserved marker object, which clients
            // recognise as "not supported". If the function that supplies it was not found, the
            // call fails instead.
            IUnknown* not_supported = nullptr;
            const auto reserved = context_->uia.get_reserved_not_supported_value;
            if (reserved == nullptr || FAILED(reserved(&not_supported))) return E_FAIL;
            value->vt = VT_UNKNOWN;
            value->punkVal = not_supported;
        }
        return S_OK;
    }

    // Four doubles per rectangle, left, top, width and height, in screen
    // pixels.
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override {
        if (rectangles == nullptr) return E_INVALIDARG;
        *rectangles = nullptr;
        if (!alive()) return uia::element_not_available;
        std::vector<Rect> cells;
        if (!try_allocate([&] { cells = range_rectangles(*context_->view, current()); })) return E_OUTOFMEMORY;
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(cells.size() * 4));
        if (array == nullptr) return E_OUTOFMEMORY;
        POINT origin{0, 0};
        ClientToScreen(context_->window, &origin);
        LONG index = 0;
        for (const Rect& cell : cells) {
            const double values[4] = {
                static_cast<double>(cell.left + origin.x), static_cast<double>(cell.top + origin.y),
                static_cast<double>(cell.right - cell.left), static_cast<double>(cell.bottom - cell.top)};
            for (double value : values) {
                SafeArrayPutElement(array, &index, &value);
                ++index;
            }
        }
        *rectangles = array;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override {
        if (element == nullptr) return E_INVALIDARG;
        *element = nullptr;
        if (!alive()) return uia::element_not_available;
        // This reference belongs to the caller and is separate from the one the range holds.
        element_->AddRef();
        *element = element_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* text) override {
        // -1 asks for the text without a limit; smaller values have no meaning and are refused.
        if (text == nullptr || max_length < -1) return E_INVALIDARG;
        *text = nullptr;
        if (!alive()) return uia::element_not_available;
        const auto found = range_text(lines(), current(), max_length);
        if (!found) return E_OUTOFMEMORY;
        *text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(found->data()), static_cast<UINT>(found->size()));
        // An empty range still yields an allocated, empty BSTR, so null here can only mean that
        // memory ran out.
        return *text != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE Move(uia::TextUnit unit, int count, int* moved) override {
        if (moved == nullptr) return E_INVALIDARG;
        *moved = 0;
        if (!alive()) return uia::element_not_available;
        // Clamped before moving, because the positions may date from before an edit and move_range
        // works on range_ in place.
        range_ = current();
        *moved = move_range(lines(), range_, static_cast<TextUnit>(unit), count);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(uia::TextPatternRangeEndpoint endpoint, uia::TextUnit unit, int count,
                                                 int* moved) override {
        if (moved == nullptr) return E_INVALIDARG;
        *moved = 0;
        if (!alive()) return uia::element_not_available;
        range_ = current();
        *moved = move_range_endpoint(lines(), range_, which(endpoint), static_cast<TextUnit>(unit), count);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(uia::TextPatternRangeEndpoint endpoint,
                                                  uia::ITextRangeProvider* target,
                                                  uia::TextPatternRangeEndpoint target_endpoint) override {
        RangeProvider* range = own(target);
        if (range == nullptr) return E_INVALIDARG;
        if (!alive()) return uia::element_not_available;
        range_ = current();
        // The target's endpoint is clamped as well, so both positions handed over fit the present
        // document.
        set_range_endpoint(lines(), range_, which(endpoint), end_of(range->current(), target_endpoint));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Select() override {
        if (!alive()) return uia::element_not_available;
        // Refused while a macro is recorded, as a click is.
        return select_range(*context_->view, current()) ? S_OK : uia::invalid_operation;
    }
    // These two serve controls with several separate selections; they are refused without looking
    // at the view, so the answer is the same after the window is gone.
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return uia::invalid_operation; }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return uia::invalid_operation; }

    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL align_to_top) override {
        if (!alive()) return uia::element_not_available;
        scroll_range_into_view(*context_->view, current(), align_to_top != FALSE);
        return S_OK;
    }

    // The document has no embedded child elements, so clients get an empty array. The view is not
    // needed, hence no check that it is alive.
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override {
        if (children == nullptr) return E_INVALIDARG;
        *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
        return *children != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    bool alive() const { return context_->ready(); }
    const LineTable& lines() const { return context_->view->document.lines(); }
    TextRange current() const { return clamp_range(lines(), range_); }

    // Any value other than Start is taken as End, here and in which().
    static BytePos end_of(const TextRange& range, uia::TextPatternRangeEndpoint endpoint) {
        return endpoint == uia::TextPatternRangeEndpoint_Start ? range.start : range.end;
    }

    static Endpoint which(uia::TextPatternRangeEndpoint endpoint) {
        return endpoint == uia::TextPatternRangeEndpoint_Start ? Endpoint::start : Endpoint::end;
    }

    // Finds the object behind an interface pointer by asking for the private IID, which foreign
    // implementations do not know; casting without asking would misread their memory.
    static RangeProvider* own(uia::ITextRangeProvider* other) {
        if (other == nullptr) return nullptr;
        void* found = nullptr;
        if (FAILED(other->QueryInterface(own_range_iid, &found)) || found == nullptr) return nullptr;
        auto* range = static_cast<RangeProvider*>(static_cast<uia::ITextRangeProvider*>(found));
        // Drops the reference QueryInterface added. The result is borrowed: it stays valid because
        // the client holds its own reference during the call.
        range->Release();
        return range;
    }

    // Starts at one, the reference that whoever creates the range owns.
    std::atomic<ULONG> references_{1};
    SharedContext context_;
    IRawElementProviderSimple* element_;
    // May lie outside the document after edits, so read it through current().
    TextRange range_;
};

}  // namespace

uia::ITextRangeProvider* make_range_provider(const SharedContext& context, IRawElementProviderSimple* element,
                                             TextRange range) {
    // When memory is out the constructor never runs, so the element's count is not touched.
    return new (std::nothrow) RangeProvider(context, element, range);
}

SAFEARRAY* range_array(uia::ITextRangeProvider* const* ranges, LONG count) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(count));
    for (LONG index = 0; index < count; ++index) {
        // The slot stays null and the array keeps its full length: three ranges with the middle
        // one null give three elements, the second empty.
        if (ranges[index] == nullptr) continue;
        // For VT_UNKNOWN the interface pointer itself is passed, not its address, and the array
        // adds a reference.
        if (array != nullptr) SafeArrayPutElement(array, &index, static_cast<IUnknown*>(ranges[index]));
        // Released even if the array could not be created, so the ranges do not leak when null is
        // returned.
        ranges[index]->Release();  // the array holds its own reference
    }
    return array;
}

}  // namespace lumaret::win32
