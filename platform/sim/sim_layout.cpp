#include "platform/sim/sim_layout.h"

#include <cstring>

std::vector<std::size_t> DeclarationsBySlot(const std::vector<const char*>& declaredNames,
                                            bool msvcLayout) {
  const std::size_t count = declaredNames.size();
  std::vector<std::size_t> order;
  order.reserve(count);
  std::vector<bool> placed(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    if (placed[i]) {
      continue;
    }
    if (!msvcLayout) {
      order.push_back(i);
      placed[i] = true;
      continue;
    }
    // The whole group of overloads of this name, last declared first.
    for (std::size_t j = count; j-- > i;) {
      if (!placed[j] && std::strcmp(declaredNames[j], declaredNames[i]) == 0) {
        order.push_back(j);
        placed[j] = true;
      }
    }
  }
  return order;
}

int SlotOf(const std::vector<const char*>& declaredNames, const char* name, int overload,
           bool msvcLayout) {
  const std::vector<std::size_t> order = DeclarationsBySlot(declaredNames, msvcLayout);
  int seen = 0;
  for (std::size_t i = 0; i < declaredNames.size(); ++i) {
    if (std::strcmp(declaredNames[i], name) != 0) {
      continue;
    }
    if (seen++ == overload) {
      for (std::size_t slot = 0; slot < order.size(); ++slot) {
        if (order[slot] == i) {
          return static_cast<int>(slot);
        }
      }
    }
  }
  return -1;
}
