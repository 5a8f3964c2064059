#pragma once

#include <cstddef>
#include <vector>

// How the platform's compiler lays out a table of virtual functions, worked out from the order in
// which an interface declares them: GCC keeps that order; MSVC puts all overloads of one name at
// the place of the first of them, in reverse order of declaration. The simulated platform lays
// out its interfaces with this, independently of the slot numbers courier uses, so that the two
// check each other.

// For each slot of the table, the index of the declaration that sits there.
std::vector<std::size_t> DeclarationsBySlot(const std::vector<const char*>& declaredNames,
                                            bool msvcLayout);

// The slot of the overload-th declaration (counted from 0) of name.
int SlotOf(const std::vector<const char*>& declaredNames, const char* name, int overload,
           bool msvcLayout);
