#include "automation/win32/edit_automation.h"

#include <atomic>
#include <new>
#include <string>

#include "automation/view_ranges.h"
#include "automation/win32/range_provider.h"
#include "automation/win32/uia_declarations.h"
#include "platform/win32/system_libraries.h"

namespace lumaret::win32 {

// The document element: what a screen reader sees of the edit window, and
// the Text pattern over the document.
class DocumentElement final : public IRawElementProviderSimple, public uia::ITextProvider2 {
public:
    explicit DocumentElement(SharedContext context) : context_(std::move(context)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // The class has two bases that each hold an IUnknown. COM compares objects by their
        // IUnknown pointer, so that one must always come from the same base.
        if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple) {
            *object = static_cast<IRawElementProviderSimple*>(this);
        } else if (iid == uia::text_provider_iid || iid == uia::text_provider2_iid) {
            *object = static_cast<uia::ITextProvider2*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local, since no member may be read after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // UseComThreading makes UI Automation follow COM's apartment rules: calls to an object of a
    // single-threaded apartment arrive on its own thread. The methods here read the view without a
    // lock.
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) return E_INVALIDARG;
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
        if (provider == nullptr) return E_INVALIDARG;
        *provider = nullptr;
        // A pattern that is not offered is no error: the answer is S_OK with a null provider. One
        // that is offered goes out with a reference of its own, which the caller releases.
        if (pattern == uia::text_pattern_id || pattern == uia::text_pattern2_id) {
            *provider = static_cast<uia::ITextProvider2*>(this);
            AddRef();
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (value == nullptr) return E_INVALIDARG;
        // Done before anything can return, so a failure or an unknown property leaves VT_EMPTY,
        // which UI Automation reads as no value from this provider.
        VariantInit(value);
        if (!alive()) return uia::element_not_available;
        switch (property) {
            case uia::control_type_property_id:
                value->vt = VT_I4;
                value->lVal = uia::document_control_type_id;
                break;
            case uia::name_property_id: return text_value(value, window_text());
            case uia::automation_id_property_id: return text_value(value, L"LumaretText");
            case uia::is_keyboard_focusable_property_id:
            case uia::is_text_pattern_available_property_id:
                value->vt = VT_BOOL;
                value->boolVal = VARIANT_TRUE;
                break;
            case uia::has_keyboard_focus_property_id:
                value->vt = VT_BOOL;
                // A VARIANT's true is -1, not the 1 of a BOOL, so the comparison is mapped rather
                // than assigned.
                value->boolVal = GetFocus() == context_->window ? VARIANT_TRUE : VARIANT_FALSE;
                break;
            default: break;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) return E_INVALIDARG;
        *host = nullptr;
        if (!alive()) return uia::element_not_available;
        // The host provider supplies what the system knows of the window itself. Where the
        // function was not found, the null host stands and the call still succeeds.
        const auto from_window = context_->uia.host_provider_from_hwnd;
        return from_window != nullptr ? from_window(context_->window, host) : S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override {
        return one_range(ranges, [this] { return selection_range(*context_->view); });
    }

    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override {
        return one_range(ranges, [this] { return visible_range(*context_->view); });
    }

    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple*, uia::ITextRangeProvider** range) override {
        if (range == nullptr) return E_INVALIDARG;
        *range = nullptr;
        return E_INVALIDARG;  // the document has no child elements
    }

    HRESULT STDMETHODCALLTYPE RangeFromPoint(uia::UiaPoint point, uia::ITextRangeProvider** range) override {
        if (range == nullptr) return E_INVALIDARG;
        *range = nullptr;
        if (!alive()) return uia::element_not_available;
        POINT client{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
        // UI Automation gives screen coordinates, while hit testing works in the window's own.
        ScreenToClient(context_->window, &client);
        const BytePos at = position_at_point(*context_->view, client.x, client.y);
        // A point names a place between characters, so the range is empty.
        return give(range, TextRange{at, at});
    }

    HRESULT STDMETHODCALLTYPE get_DocumentRange(uia::ITextRangeProvider** range) override {
        if (range == nullptr) return E_INVALIDARG;
        *range = nullptr;
        if (!alive()) return uia::element_not_available;
        return give(range, whole_document(context_->view->document.lines()));
    }

    HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(uia::SupportedTextSelection* selection) override {
        if (selection == nullptr) return E_INVALIDARG;
        *selection = uia::SupportedTextSelection_Single;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple*,
                                                  uia::ITextRangeProvider** range) override {
        if (range == nullptr) return E_INVALIDARG;
        *range = nullptr;
        return E_INVALIDARG;  // no annotations
    }

    HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* is_active, uia::ITextRangeProvider** range) override {
        if (is_active == nullptr || range == nullptr) return E_INVALIDARG;
        *range = nullptr;
        if (!alive()) return uia::element_not_available;
        *is_active = GetFocus() == context_->window;
        return give(range, caret_range(*context_->view));
    }

private:
    bool alive() const { return context_->ready(); }

    std::wstring window_text() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(context_->window)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(GetWindowTextW(context_->window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static HRESULT text_value(VARIANT* value, const std::wstring& text) {
        value->vt = VT_BSTR;
        // The length is passed, so the copy does not depend on a terminator. The string belongs to
        // the VARIANT, which the caller clears.
        value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return value->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT give(uia::ITextRangeProvider** out, TextRange range) {
        *out = make_range_provider(context_, this, range);
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // The range comes as a function, not a value, so that it is worked out only after alive() has
    // passed: GetSelection and GetVisibleRanges dereference the view in it.
    template <typename MakeRange>
    HRESULT one_range(SAFEARRAY** ranges, MakeRange make) {
        if (ranges == nullptr) return E_INVALIDARG;
        *ranges = nullptr;
        if (!alive()) return uia::element_not_available;
        uia::ITextRangeProvider* range = make_range_provider(context_, this, make());
        if (range == nullptr) return E_OUTOFMEMORY;
        *ranges = range_array(&range, 1);
        return *ranges != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the creator: EditAutomation releases that one, and clients add their own.
    std::atomic<ULONG> references_{1};
    SharedContext context_;
};

EditAutomation::EditAutomation(DocumentView& view)
    : DocumentObserver(view.document),
      view_(view),
      library_(load_pinned_system_library(L"uiautomationcore.dll")),
      context_(std::make_shared<AutomationContext>()) {
    context_->uia = find_uia_functions(library_);
}

EditAutomation::~EditAutomation() {
    // Clients may keep the context alive beyond this object, so the view is cleared even if
    // window_destroyed never ran.
    context_->view = nullptr;
    if (element_ != nullptr) element_->Release();
}

LRESULT EditAutomation::answer_get_object(HWND window, WPARAM wparam, LPARAM lparam) {
    if (!context_->uia.usable()) return 0;
    if (element_ == nullptr) {
        element_ = new (std::nothrow) DocumentElement(context_);
        if (element_ == nullptr) return 0;
        context_->view = &view_;
        context_->window = window;
        last_selection_ = view_.selection;
    }
    return context_->uia.return_raw_element_provider(window, wparam, lparam, element_);
}

void EditAutomation::window_destroyed(HWND window) {
    if (element_ == nullptr) return;
    // With null arguments this tells UI Automation that the window is going and lets it drop what
    // it keeps for it. It and the disconnect come before the Release, while the element is sure to
    // exist.
    if (context_->uia.usable()) context_->uia.return_raw_element_provider(window, 0, 0, nullptr);
    if (context_->uia.disconnect_provider != nullptr) context_->uia.disconnect_provider(element_);
    // Release need not delete the element, as clients may hold references; from here on alive()
    // fails for them.
    context_->view = nullptr;
    element_->Release();
    element_ = nullptr;
}

void EditAutomation::disconnect_all_providers() {
    if (element_ != nullptr && context_->uia.disconnect_all_providers != nullptr) {
        context_->uia.disconnect_all_providers();
    }
}

IRawElementProviderSimple* EditAutomation::element() const { return element_; }

// Without an element no client has asked about the window, so there is nobody to tell.
void EditAutomation::raise(int event) {
    if (element_ != nullptr && context_->uia.raise_automation_event != nullptr) {
        context_->uia.raise_automation_event(element_, event);
    }
}

void EditAutomation::after_message() {
    // Leaves before the change flag is read, so a change made while loading stays pending and is
    // raised after the first message once loading is over.
    if (element_ == nullptr || view_.flags.loading) return;
    const bool changed = text_changed_;
    text_changed_ = false;
    const bool focused = GetFocus() == context_->window;
    // True for one message only: focus that was already there raises nothing again.
    const bool gained_focus = focused && !had_focus_;
    had_focus_ = focused;
    const Selection& selection = view_.selection;
    const bool moved = selection.caret != last_selection_.caret || selection.start != last_selection_.start ||
                       selection.end != last_selection_.end;
    last_selection_ = selection;
    // Comes after the remembered state is updated, so changes made while nobody listens are
    // forgotten, not raised late to a client that starts listening.
    if (!context_->uia.listening()) return;
    if (gained_focus) raise(uia::focus_changed_event_id);
    if (changed) raise(uia::text_changed_event_id);
    // An edit can shift the text under a caret whose position stays the same, so a text change
    // raises this event too.
    if (changed || moved) raise(uia::text_selection_changed_event_id);
}

}  // namespace lumaret::win32
