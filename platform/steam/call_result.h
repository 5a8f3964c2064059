#pragma once

// The binding of one pending asynchronous call to a member handler, laid out as the platform's
// library reads it. The library is given the binding's address; inside SteamAPI_RunCallbacks it
// reads the callback identifier and calls the binding's functions through the table at its start,
// with the platform compiler's calling convention and slot order (platform/steam/abi.h).

#include <cstddef>
#include <new>

#include "platform/steam/abi.h"
#include "platform/steam/steam_types.h"

// What the library holds of a binding: the table of its three functions, a flags byte the library
// may use, and the callback identifier of the result record it takes.
struct CCallbackBase {
  // Any function pointer type serves to hold a table entry; each is called with its own type.
  typedef void (*TableEntry)();

  const TableEntry* m_pTable;
  uint8 m_nCallbackFlags;
  int32 m_iCallback;
};

static_assert(offsetof(CCallbackBase, m_nCallbackFlags) == sizeof(void*),
              "the flags follow the table address");
static_assert(offsetof(CCallbackBase, m_iCallback) == sizeof(void*) + 4,
              "the callback identifier follows the flags, aligned to 4");

// The table that every binding of one type points to: its three functions, each taking the
// binding's address first, at their slots in the platform compiler's order. Built once per type.
template <auto RunForCall, auto Run, auto GetCallbackSizeBytes>
const CCallbackBase::TableEntry* BindingTable() {
  struct Entries {
    CCallbackBase::TableEntry entries[steam_abi::kCallbackTableSize];
  };
  static const Entries table = [] {
    Entries laidOut{};
    laidOut.entries[steam_abi::kCallbackRunForCall.Index()] =
        reinterpret_cast<CCallbackBase::TableEntry>(RunForCall);
    laidOut.entries[steam_abi::kCallbackRun.Index()] =
        reinterpret_cast<CCallbackBase::TableEntry>(Run);
    laidOut.entries[steam_abi::kCallbackGetSize.Index()] =
        reinterpret_cast<CCallbackBase::TableEntry>(GetCallbackSizeBytes);
    return laidOut;
  }();
  return table.entries;
}

void SteamAPI_RegisterCallResult(CCallbackBase* binding, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* binding, SteamAPICall_t call);
void SteamAPI_RegisterCallback(CCallbackBase* binding, int callbackId);
void SteamAPI_UnregisterCallback(CCallbackBase* binding);

// A handler runs inside SteamAPI_RunCallbacks, in the frames of the platform's library, which an
// exception cannot cross (on Windows they are another compiler's). Memory running out in a
// handler is noted instead, and SteamAPI_RunCallbacks throws std::bad_alloc once the library has
// returned (platform/steam_binding.cpp).
void NoteHandlerOutOfMemory();

template <class Handler>
void RunHandler(const Handler& handler) noexcept {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    NoteHandlerOutOfMemory();
  }
}

// CCallResult
//
// Binds one pending call, whose result record is P, to a member handler of T. A zero call is
// stored but never registered, so its handler never runs. The platform holds the binding's
// address while a call is registered: it must stay where it is and is never copied.
template <class T, class P>
class CCallResult : private CCallbackBase {
 public:
  typedef void (T::*func_t)(P*, bool);

  CCallResult() : CCallbackBase{Table(), 0, P::k_iCallback} {}
  CCallResult(const CCallResult&) = delete;
  CCallResult& operator=(const CCallResult&) = delete;

  void Set(SteamAPICall_t hAPICall, T* p, func_t func) {
    if (m_hAPICall != k_uAPICallInvalid) {
      SteamAPI_UnregisterCallResult(this, m_hAPICall);
    }
    m_hAPICall = hAPICall;
    m_pObj = p;
    m_Func = func;
    if (hAPICall != k_uAPICallInvalid) {
      SteamAPI_RegisterCallResult(this, hAPICall);
    }
  }

  // Stops waiting for the pending call, if any: the platform forgets the binding and the handler
  // will not run for it.
  void Cancel() {
    if (m_hAPICall != k_uAPICallInvalid) {
      SteamAPI_UnregisterCallResult(this, m_hAPICall);
      m_hAPICall = k_uAPICallInvalid;
    }
  }

  bool IsActive() const { return m_hAPICall != k_uAPICallInvalid; }

  // The binding as the library sees it; for tests that play the library's part.
  CCallbackBase* AsCallbackBase() { return this; }

 private:
  // The three functions the library calls, each taking the binding's address first (as the
  // library passes it: the address of the CCallbackBase).
  static CCallResult* Self(void* self) {
    return static_cast<CCallResult*>(static_cast<CCallbackBase*>(self));
  }

  static void COURIER_THISCALL RunForCall(void* self, void* pvParam, bool bIOFailure,
                                          SteamAPICall_t hSteamAPICall) {
    CCallResult* binding = Self(self);
    if (hSteamAPICall == binding->m_hAPICall) {
      binding->m_hAPICall = k_uAPICallInvalid;
      RunHandler(
          [&] { (binding->m_pObj->*binding->m_Func)(static_cast<P*>(pvParam), bIOFailure); });
    }
  }

  static void COURIER_THISCALL Run(void* self, void* pvParam) {
    CCallResult* binding = Self(self);
    binding->m_hAPICall = k_uAPICallInvalid;
    RunHandler([&] { (binding->m_pObj->*binding->m_Func)(static_cast<P*>(pvParam), false); });
  }

  static int COURIER_THISCALL GetCallbackSizeBytes(void* /*self*/) {
    return static_cast<int>(sizeof(P));
  }

  // The table every binding of this type points to.
  static const TableEntry* Table() {
    return BindingTable<&CCallResult::RunForCall, &CCallResult::Run,
                        &CCallResult::GetCallbackSizeBytes>();
  }

  SteamAPICall_t m_hAPICall = k_uAPICallInvalid;
  T* m_pObj = nullptr;
  func_t m_Func = nullptr;
};

// CCallback
//
// Binds every callback of record type P that the platform posts (not the result of one call, such
// as the answer to RequestCurrentStats) to a member handler of T, from Register() until
// Unregister() or the binding's end. The library may write the binding's flags and identifier
// while it is registered; like CCallResult it must stay where it is and is never copied.
template <class T, class P>
class CCallback : private CCallbackBase {
 public:
  typedef void (T::*func_t)(P*);

  CCallback(T* p, func_t func)
      : CCallbackBase{Table(), 0, P::k_iCallback}, m_pObj(p), m_Func(func) {}
  CCallback(const CCallback&) = delete;
  CCallback& operator=(const CCallback&) = delete;
  ~CCallback() { Unregister(); }

  void Register() {
    if (!m_registered) {
      m_registered = true;
      SteamAPI_RegisterCallback(this, P::k_iCallback);
    }
  }

  void Unregister() {
    if (m_registered) {
      m_registered = false;
      SteamAPI_UnregisterCallback(this);
    }
  }

  // The binding as the library sees it; for tests that play the library's part.
  CCallbackBase* AsCallbackBase() { return this; }

 private:
  static CCallback* Self(void* self) {
    return static_cast<CCallback*>(static_cast<CCallbackBase*>(self));
  }

  // A posted callback comes through the one-argument Run; the other is there because the table
  // has it, and hands the record on the same way.
  static void COURIER_THISCALL RunForCall(void* self, void* pvParam, bool /*bIOFailure*/,
                                          SteamAPICall_t /*hSteamAPICall*/) {
    Run(self, pvParam);
  }

  static void COURIER_THISCALL Run(void* self, void* pvParam) {
    CCallback* binding = Self(self);
    RunHandler([&] { (binding->m_pObj->*binding->m_Func)(static_cast<P*>(pvParam)); });
  }

  static int COURIER_THISCALL GetCallbackSizeBytes(void* /*self*/) {
    return static_cast<int>(sizeof(P));
  }

  static const TableEntry* Table() {
    return BindingTable<&CCallback::RunForCall, &CCallback::Run,
                        &CCallback::GetCallbackSizeBytes>();
  }

  T* m_pObj;
  func_t m_Func;
  bool m_registered = false;
};
