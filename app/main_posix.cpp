// The entry outside Windows. There is no command line as such: the tail is the program's
// arguments joined by single spaces, so `courier "-achv  X"` and `courier -achv "" X` give the
// same tail.

#include <cstdlib>
#include <string>

#include "app/run.h"
#include "courier_version.h"

// "courier VERSION", kept in the program where `strings courier` finds it: courier takes verbs
// only, and a Linux program has no version resource, so this is how a game developer tells which
// courier a Linux game ships.
[[gnu::used]] static const char kVersionText[] = "courier " COURIER_VERSION;

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      tail += ' ';
    }
    tail += argv[i];
  }
  std::exit(Run(tail));
}
