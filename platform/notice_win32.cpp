// courier has no window of its own, so the box has no owner. MB_SYSTEMMODAL makes it topmost, so
// it shows above the game's window, which is often full-screen, instead of behind it.

#include <windows.h>

#include "platform/notice.h"

void ShowNotice(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_SYSTEMMODAL);
}
