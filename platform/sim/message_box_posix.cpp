// Outside Windows there is no message box: the simulated platform stands in for it. It journals
// the notice, draws it on standard error as "CAPTION: TEXT", and returns at once as if the player
// had pressed OK.

#include <cstdio>

#include "platform/sim/journal.h"
#include "platform/sim/sim_export.h"

COURIER_SIM_EXPORT int MessageBoxA(void* /*hWnd*/, const char* lpText, const char* lpCaption,
                                   unsigned int uType) {
  JournalLine("MessageBoxA").Text(lpText).Text(lpCaption).Unsigned(uType).Write();
  std::fprintf(stderr, "%s: %s\n", lpCaption, lpText);
  return 1;  // IDOK
}
