#pragma once

// The binding of one pending asynchronous call to a member handler, laid out as the platform's
// library reads it. The library is given the binding's address; inside SteamAPI_RunCallbacks it
// reads the callback identifier and calls the binding's functions through the table at its start,
// with the platform compiler's calling convention and slot order (platform/steam/abi.h).

#include <cstddef>

#include "steam/abi.h"
#include "steam/steam_types.h"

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

void SteamAPI_RegisterCallResult(CCallbackBase* binding, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* binding, SteamAPICall_t call);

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
      (binding->m_pObj->*binding->m_Func)(static_cast<P*>(pvParam), bIOFailure);
    }
  }

  static void COURIER_THISCALL Run(void* self, void* pvParam) {
    CCallResult* binding = Self(self);
    binding->m_hAPICall = k_uAPICallInvalid;
    (binding->m_pObj->*binding->m_Func)(static_cast<P*>(pvParam), false);
  }

  static int COURIER_THISCALL GetCallbackSizeBytes(void* /*self*/) {
    return static_cast<int>(sizeof(P));
  }

  // The table every binding of this type points to, in the platform compiler's slot order.
  static const TableEntry* Table() {
    struct Entries {
      TableEntry entries[steam_abi::kCallbackTableSize];
    };
    static const Entries table = [] {
      Entries laidOut{};
      laidOut.entries[steam_abi::kCallbackRunForCall.Index()] =
          reinterpret_cast<TableEntry>(&CCallResult::RunForCall);
      laidOut.entries[steam_abi::kCallbackRun.Index()] =
          reinterpret_cast<TableEntry>(&CCallResult::Run);
      laidOut.entries[steam_abi::kCallbackGetSize.Index()] =
          reinterpret_cast<TableEntry>(&CCallResult::GetCallbackSizeBytes);
      return laidOut;
    }();
    return table.entries;
  }

  SteamAPICall_t m_hAPICall = k_uAPICallInvalid;
  T* m_pObj = nullptr;
  func_t m_Func = nullptr;
};
