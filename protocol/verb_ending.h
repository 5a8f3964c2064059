#pragma once

#include "protocol/exit_status.h"

// How a verb ended, and whether statistics are to be stored after it.
struct VerbEnding {
  ExitStatus status;
  bool store;
};
