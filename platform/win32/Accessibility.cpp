/*
 * Answers a request for a window's accessible object with a wrapper that puts the given facts in
 * front of Windows' standard object. answerGetObject gets the system functions on first use,
 * starts COM, creates the standard object and hands the wrapper over as an LRESULT; it returns 0
 * if it is asked for another object or one of these preparations fails. The wrapper lives on by
 * reference count after that call, forwarding whatever the facts leave open.
 */
#include "Accessibility.h"

namespace {

// The accessibility DLLs are loaded with the first screen reader's request,
// from the system folder only: most starts meet no screen reader, and would
// pay for mapping them.
struct AccessibilityApi {
    // decltype takes the signatures from the system headers without evaluating the names, so these
    // members add no link-time dependency on the DLLs.
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;

    bool complete() const
    {
        // All or nothing: answerGetObject checks this before it creates an AccessibleControl,
        // which is why copyString can call sysAllocStringLen without a check of its own.
        return coInitializeEx && createStdAccessibleObject && lresultFromObject
                && sysAllocStringLen;
    }
};

// The pointer stays null if the DLL did not load and becomes null if the export is missing, so
// complete() catches both cases.
template<typename Function>
void resolve(Function &function, HMODULE module, const char *name)
{
    if (module) // through void (*)(): GetProcAddress's type fits no function
        function = reinterpret_cast<Function>(
                reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const AccessibilityApi &accessibilityApi()
{
    // Runs once, on the first call, and the outcome is kept for the life of the process, a failed
    // load included. The modules are not freed, because the pointers into them stay in use.
    static const AccessibilityApi api = [] {
        const auto fromSystemFolder = [](const wchar_t *dll) {
            return LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        };
        HMODULE ole32 = fromSystemFolder(L"ole32.dll");
        HMODULE oleacc = fromSystemFolder(L"oleacc.dll");
        HMODULE oleaut32 = fromSystemFolder(L"oleaut32.dll");
        AccessibilityApi loaded;
        resolve(loaded.coInitializeEx, ole32, "CoInitializeEx");
        resolve(loaded.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        resolve(loaded.lresultFromObject, oleacc, "LresultFromObject");
        resolve(loaded.sysAllocStringLen, oleaut32, "SysAllocStringLen");
        return loaded;
    }();
    return api;
}

bool isSelf(const VARIANT &child)
{
    // The type is tested first because lVal is a union member that only means something for VT_I4.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The caller owns the returned BSTR and frees it. The length is passed explicitly, so the copy
// does not depend on a terminator.
HRESULT copyString(const std::wstring &text, BSTR *out)
{
    if (!out)
        return E_POINTER;
    *out = accessibilityApi().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The control as screen readers see it: the facts given, and for the rest
// Windows' standard object for the window.
class AccessibleControl final : public IAccessible
{
public:
    // Takes over the caller's reference to the standard object without adding one; the destructor
    // gives it back.
    AccessibleControl(HWND window, IAccessible *standard, AccessibleFacts facts)
        : m_window(window)
        , m_standard(standard)
        , m_facts(std::move(facts))
    { }
    AccessibleControl(const AccessibleControl &) = delete;
    AccessibleControl &operator=(const AccessibleControl &) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all
        // three.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch)
            || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible *>(this);
            // This reference belongs to the caller, who must release it.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&m_references));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone after delete this, and because
        // another thread may change it in between.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch, as the standard object has it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override
    {
        return m_standard->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override
    {
        return m_standard->Invoke(id, riid, locale, flags, parameters, result, exception,
                                  argumentError);
    }

    // IAccessible: the facts for the control itself, the standard answers
    // for everything else.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        // An empty fact means "not given", so the standard object's name is used instead of a
        // blank one.
        if (isSelf(child) && !m_facts.name.empty())
            return copyString(m_facts.name, name);
        return m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        if (isSelf(child) && !m_facts.description.empty())
            return copyString(m_facts.description, description);
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        // Role 0 likewise stands for "not given".
        if (isSelf(child) && m_facts.role != 0) {
            if (!role)
                return E_POINTER;
            role->vt = VT_I4;
            role->lVal = m_facts.role;
            return S_OK;
        }
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (isSelf(child) && !m_facts.defaultAction.empty())
            return copyString(m_facts.defaultAction, action);
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        // S_OK says only that the click was queued, not that it was handled. A default action
        // therefore belongs only on controls that understand BM_CLICK.
        if (isSelf(child) && !m_facts.defaultAction.empty()) {
            // Later, from the control's own message loop, as a click would be.
            return PostMessageW(m_window, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
        }
        return m_standard->accDoDefaultAction(child);
    }

    // The facts have no say in the remaining calls, so arguments and result codes pass through
    // unchanged, even for the control itself.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        return m_standard->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        return m_standard->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override
    {
        return m_standard->accHitTest(left, top, child);
    }
    // This does not touch m_facts: a name given there is still the one get_accName reports
    // afterwards.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

private:
    // Private, so that the object can only live on the heap and end through Release.
    ~AccessibleControl() { m_standard->Release(); }

    // Starts with the creator's reference, which answerGetObject drops once the object is handed
    // over.
    LONG m_references = 1;
    HWND m_window;
    IAccessible *m_standard;
    // The object's own copy, since a screen reader may hold the object long after answerGetObject
    // has returned.
    AccessibleFacts m_facts;
};

} // namespace

LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleFacts &facts)
{
    // Object ids are 32-bit and OBJID_CLIENT is negative (-4). In a 64-bit program lParam may
    // arrive as 0x00000000FFFFFFFC, which equals -4 only after the cast to LONG.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    const AccessibilityApi &api = accessibilityApi();
    if (!api.complete())
        return 0;
    // COM carries the answer to the screen reader.
    static const bool comStarted = SUCCEEDED(api.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // COM is started once, by the first request to get this far. S_FALSE, for a thread where it
    // was already started in this mode, counts as success; a thread already in the other mode
    // gives a failure, and that result is kept too.
    if (!comStarted)
        return 0;
    IAccessible *standard = nullptr;
    if (FAILED(api.createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void **>(&standard))))
        return 0;
    // The wrapper now owns standard, so it is not released here.
    auto *control = new AccessibleControl(window, standard, facts);
    // A failure comes back as an error code in the LRESULT and is passed on as it is. In that case
    // the Release below takes the count from 1 to 0, which deletes the wrapper and releases the
    // standard object with it.
    const LRESULT result = api.lresultFromObject(__uuidof(IAccessible), wParam, control);
    control->Release(); // LresultFromObject holds its own reference
    return result;
}
