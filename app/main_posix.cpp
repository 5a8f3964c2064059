// The entry outside Windows. There is no command line as such: the tail is the program's
// arguments joined by single spaces, so `courier "-achv  X"` and `courier -achv "" X` give the
// same tail.

#include <cstdlib>
#include <string>

#include "app/run.h"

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
