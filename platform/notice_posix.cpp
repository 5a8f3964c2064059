#include "platform/notice.h"

// Outside Windows, the simulated platform provides the message box.
extern "C" int MessageBoxA(void* hWnd, const char* lpText, const char* lpCaption,
                           unsigned int uType);

namespace {
constexpr unsigned int kSystemModal = 0x1000;  // MB_SYSTEMMODAL: OK button, no icon
}

void ShowNotice(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, kSystemModal);
}
