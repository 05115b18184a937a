// Owners for what Windows hands out: each frees its object when it leaves
// scope, so no path out of a function forgets one.
//
//   Owned<KernelObject> token;            // CloseHandle
//   OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out());
//   ComPtr<IShellLinkA> link;             // Release
//   CoCreateInstance(..., IID_IShellLinkA, link.outVoid());
//
// Header only, for the platform and for the Windows test programs alike.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace platform::win32 {

// Owned<Kind>: one object of a kind below, freed by Kind::free unless empty.
template <typename Kind>
class Owned {
 public:
  using Type = typename Kind::Type;

  Owned() = default;
  explicit Owned(Type value) : value_(value) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : value_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Type get() const { return value_; }
  explicit operator bool() const { return value_ != Kind::empty(); }
  // For a call that writes the object through a pointer; frees the one held.
  Type* out() {
    reset();
    return &value_;
  }
  void reset(Type value = Kind::empty()) {
    if (value_ != Kind::empty()) Kind::free(value_);
    value_ = value;
  }
  // Gives the object up without freeing it.
  Type release() { return std::exchange(value_, Kind::empty()); }

 private:
  Type value_ = Kind::empty();
};

// Kinds whose empty value is a null handle, freed by FREE.
template <typename Handle, auto Free>
struct NullWhenEmpty {
  using Type = Handle;
  static Type empty() { return nullptr; }
  static void free(Type value) { Free(value); }
};

// Kinds whose failure value is INVALID_HANDLE_VALUE, freed by FREE.
template <auto Free>
struct InvalidWhenEmpty {
  using Type = HANDLE;
  static Type empty() { return INVALID_HANDLE_VALUE; }
  static void free(Type value) { Free(value); }
};

using KernelObject = NullWhenEmpty<HANDLE, &CloseHandle>;  // a process, thread, token or event
using FileObject = InvalidWhenEmpty<&CloseHandle>;          // a file or a snapshot
using FileSearch = InvalidWhenEmpty<&FindClose>;            // a FindFirstFile search
using RegistryKey = NullWhenEmpty<HKEY, &RegCloseKey>;      // an opened or created key
// A brush, bitmap, region or font made by the program (not a stock object);
// it must not be selected into a device context when it goes.
template <typename Handle>
using GdiObject = NullWhenEmpty<Handle, &DeleteObject>;
using MemoryDc = NullWhenEmpty<HDC, &DeleteDC>;             // CreateCompatibleDC's
using Icon = NullWhenEmpty<HICON, &DestroyIcon>;            // loaded without LR_SHARED
// Memory the shell allocated for the caller (an item id list).
template <typename Pointer>
using ShellMemory = NullWhenEmpty<Pointer, &CoTaskMemFree>;
using SystemString = NullWhenEmpty<BSTR, &SysFreeString>;   // an automation string

// A COM interface pointer, released when it goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For a call that returns the interface through a pointer.
  Interface** out() {
    reset();
    return &pointer_;
  }
  // The same for calls typed void** (CoCreateInstance, QueryInterface).
  void** outVoid() { return reinterpret_cast<void**>(out()); }
  void reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  Interface* pointer_ = nullptr;
};

// A window's paint, from BeginPaint to EndPaint: for WM_PAINT only.
class WindowPaint {
 public:
  explicit WindowPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~WindowPaint() { EndPaint(window_, &paint_); }
  WindowPaint(const WindowPaint&) = delete;
  WindowPaint& operator=(const WindowPaint&) = delete;

  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_;
  HDC dc_;
};

// A VARIANT, cleared (its string freed) when it goes.
class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&value_); }
  ~OwnedVariant() { VariantClear(&value_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;

  static OwnedVariant text(const std::wstring& text) {
    OwnedVariant variant;
    variant.value_.vt = VT_BSTR;
    variant.value_.bstrVal = SysAllocString(text.c_str());
    return variant;
  }
  static OwnedVariant integer(LONG number) {
    OwnedVariant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = number;
    return variant;
  }

  // The value itself, for calls that take a VARIANT by value (a shallow
  // copy: this owner keeps what it points to).
  const VARIANT& get() const { return value_; }

 private:
  OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
  VARIANT value_;
};

}  // namespace platform::win32
