// Outside Windows there is no message box. The simulated platform library stands in for it (it
// journals the notice); a test program may define its own MessageBoxA to watch notices; with
// neither, the notice is drawn on standard error as "CAPTION: TEXT".

#include <cstdio>

#include "platform/notice.h"
#include "platform/steam_binding.h"

typedef int (*MessageBoxFunction)(void*, const char*, const char*, unsigned int);

extern "C" int MessageBoxA(void* hWnd, const char* lpText, const char* lpCaption,
                           unsigned int uType) __attribute__((weak));

namespace {
constexpr unsigned int kSystemModal = 0x1000;  // MB_SYSTEMMODAL: OK button, no icon
}

void ShowNotice(const char* text, const char* caption) {
  MessageBoxFunction show = &MessageBoxA;
  if (show == nullptr) {
    show = reinterpret_cast<MessageBoxFunction>(
        CurrentPlatformBinding().library.Symbol("MessageBoxA"));
  }
  if (show != nullptr) {
    show(nullptr, text, caption, kSystemModal);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
}
