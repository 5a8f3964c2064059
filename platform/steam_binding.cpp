#include "platform/steam_binding.h"

#include <new>
#include <utility>

namespace {

PlatformBinding& Binding() {
  static PlatformBinding binding;
  return binding;
}

template <typename Function>
bool Resolve(const LoadedLibrary& library, const char* name, Function* function) {
  void* symbol = library.Symbol(name);
  *function = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

PlatformLibrary Bind(LoadedLibrary library) {
  PlatformBinding& binding = Binding();
  binding = PlatformBinding();
  binding.library = std::move(library);
  if (!binding.library.Loaded()) {
    return binding.state = PlatformLibrary::kMissing;
  }
  const LoadedLibrary& loaded = binding.library;
  EntryPoints& entries = binding.entries;
  const bool classicInit = Resolve(loaded, steam_abi::kSteamApiInit, &entries.init);
  const bool internalInit =
      Resolve(loaded, steam_abi::kSteamInternalSteamApiInit, &entries.internalInit);
  const bool anyInit = classicInit || internalInit;
  binding.lookups = {
      {steam_abi::kSteamApiInit, classicInit, classicInit || !anyInit},
      {steam_abi::kSteamInternalSteamApiInit, internalInit, !classicInit},
      {steam_abi::kSteamClient, Resolve(loaded, steam_abi::kSteamClient, &entries.client), true},
      {steam_abi::kGetHSteamUser, Resolve(loaded, steam_abi::kGetHSteamUser, &entries.getUser),
       true},
      {steam_abi::kGetHSteamPipe, Resolve(loaded, steam_abi::kGetHSteamPipe, &entries.getPipe),
       true},
      {steam_abi::kRegisterCallResult,
       Resolve(loaded, steam_abi::kRegisterCallResult, &entries.registerCallResult), true},
      {steam_abi::kUnregisterCallResult,
       Resolve(loaded, steam_abi::kUnregisterCallResult, &entries.unregisterCallResult), true},
      {steam_abi::kRunCallbacks, Resolve(loaded, steam_abi::kRunCallbacks, &entries.runCallbacks),
       true},
      {steam_abi::kRegisterCallback,
       Resolve(loaded, steam_abi::kRegisterCallback, &entries.registerCallback), true},
      {steam_abi::kUnregisterCallback,
       Resolve(loaded, steam_abi::kUnregisterCallback, &entries.unregisterCallback), true},
  };
  for (const EntryPointLookup& lookup : binding.lookups) {
    if (lookup.needed && !lookup.found) {
      // Half a binding is no binding: nothing of this library will be called.
      binding.entries = EntryPoints();
      return binding.state = PlatformLibrary::kMissingEntryPoint;
    }
  }
  return binding.state = PlatformLibrary::kReady;
}

}  // namespace

const PlatformBinding& CurrentPlatformBinding() { return Binding(); }

PlatformLibrary LoadPlatformLibrary() {
  return Bind(LoadedLibrary::BesideProgram(PlatformLibraryFileName()));
}

PlatformLibrary LoadPlatformLibraryAt(const std::string& path) {
  return Bind(LoadedLibrary::At(path));
}

std::string PlatformLibraryPath() {
  const LoadedLibrary& library = CurrentPlatformBinding().library;
  return library.Loaded() ? library.ShownPath() : std::string();
}

const char* InitialiserName() {
  const EntryPoints& entries = Binding().entries;
  if (entries.init != nullptr) {
    return steam_abi::kSteamApiInit;
  }
  return entries.internalInit != nullptr ? steam_abi::kSteamInternalSteamApiInit : nullptr;
}

namespace {

unsigned initialisations = 0;

}  // namespace

unsigned PlatformInitialisations() { return initialisations; }

bool InitPlatform(std::string* message) {
  ++initialisations;
  const EntryPoints& entries = Binding().entries;
  if (entries.init != nullptr) {
    return entries.init();
  }
  if (entries.internalInit == nullptr) {
    return false;
  }
  // No list of interface versions to check: courier asks for each interface by its own version.
  char errorText[steam_abi::kInitErrorTextSize] = {};
  const bool ready = entries.internalInit(nullptr, errorText) == steam_abi::kInitResultOk;
  if (!ready && message != nullptr) {
    errorText[sizeof errorText - 1] = '\0';
    *message = errorText;
  }
  return ready;
}

bool SteamAPI_Init() { return InitPlatform(nullptr); }

namespace {

bool handlerOutOfMemory = false;

}  // namespace

void NoteHandlerOutOfMemory() { handlerOutOfMemory = true; }

void SteamAPI_RunCallbacks() {
  if (Binding().entries.runCallbacks != nullptr) {
    Binding().entries.runCallbacks();
  }
  if (handlerOutOfMemory) {
    handlerOutOfMemory = false;
    throw std::bad_alloc();
  }
}

void SteamAPI_RegisterCallResult(CCallbackBase* binding, SteamAPICall_t call) {
  if (Binding().entries.registerCallResult != nullptr) {
    Binding().entries.registerCallResult(binding, call);
  }
}

void SteamAPI_UnregisterCallResult(CCallbackBase* binding, SteamAPICall_t call) {
  if (Binding().entries.unregisterCallResult != nullptr) {
    Binding().entries.unregisterCallResult(binding, call);
  }
}

void SteamAPI_RegisterCallback(CCallbackBase* binding, int callbackId) {
  if (Binding().entries.registerCallback != nullptr) {
    Binding().entries.registerCallback(binding, callbackId);
  }
}

void SteamAPI_UnregisterCallback(CCallbackBase* binding) {
  if (Binding().entries.unregisterCallback != nullptr) {
    Binding().entries.unregisterCallback(binding);
  }
}
