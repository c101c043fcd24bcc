/*
 * Gives a Win32 control a name of the program's choosing for screen readers. NameForScreenReaders
 * subclasses the control and leaves a heap copy of the name with the subclass. When a client asks
 * for the control's accessible object, NamedProc wraps the system's standard one in a
 * NamedAccessible, which answers the name itself and passes the other accessibility calls on. The
 * wrapper has its own copy of the name, so it can outlive the subclass's string, freed at
 * WM_NCDESTROY.
 */
#include "win32/Accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>

namespace quorvex {
namespace {

// With NamedProc, this value identifies the subclass on a control; it comes back as NamedProc's
// id, which the removal passes on.
constexpr UINT_PTR kNamedSubclass = 0x4E616D65;

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object for a control, answering with a name of ours.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to standard without an AddRef; the destructor releases it.
  // The name is copied.
  NamedAccessible(IAccessible* standard, const std::wstring& name)
      : standard_(standard), name_(name) {}
  // A copy would release the same standard reference a second time.
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // These three are answered here, so that a caller asking for IAccessible again still gets the
    // object with our name.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // Its children's enumeration and its window are the system's.
    return standard_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because references_ is gone after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Only the control's own name is replaced; its child elements keep the names the system gives
    // them.
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    if (name == nullptr) return E_INVALIDARG;
    *name = SysAllocString(name_.c_str());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  // Goes to the standard object, so name_ stays as it was and get_accName still answers it for the
  // control.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { standard_->Release(); }

  IAccessible* standard_;
  std::wstring name_;
  LONG references_ = 1;
};

LRESULT CALLBACK NamedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR data) {
  const auto* name = reinterpret_cast<const std::wstring*>(data);
  // Both sides are cut to 32 bits because OBJID_CLIENT is negative and lParam may arrive with or
  // without its sign extended on 64-bit Windows.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
    IAccessible* standard = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&standard)))) {
      auto* named = new (std::nothrow) NamedAccessible(standard, *name);
      if (named == nullptr) {
        // No wrapper took over the reference, so it is released here, and the control answers in
        // its usual way below.
        standard->Release();
      } else {
        const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
        // Drops the reference the object was created with. After a success it lives on through
        // those held for the client; after a failure the count goes from 1 to 0 and the destructor
        // releases standard too.
        named->Release();
        // A negative result is a failure code; the message then falls through to the control's own
        // handling.
        if (result >= 0) return result;
      }
    }
  } else if (message == WM_NCDESTROY) {
    // This is the last message a window gets, so the subclass and its string end here; the message
    // still goes on to the control's own procedure.
    RemoveWindowSubclass(control, NamedProc, id);
    delete name;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

bool NameForScreenReaders(HWND control, const std::wstring& name) {
  auto* kept = new (std::nothrow) std::wstring(name);
  if (kept == nullptr) return false;
  // On success the string belongs to the subclass until WM_NCDESTROY. SetWindowSubclass works only
  // on the thread that owns the window.
  if (!SetWindowSubclass(control, NamedProc, kNamedSubclass, reinterpret_cast<DWORD_PTR>(kept))) {
    delete kept;
    return false;
  }
  return true;
}

}  // namespace quorvex
