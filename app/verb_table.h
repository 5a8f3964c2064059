#pragma once

#include "app/argument_list.h"
#include "app/exit_status.h"

// How a verb ended, and whether statistics are to be stored after it.
struct VerbEnding {
  ExitStatus status;
  bool store;
};

// CarryOutVerb()
//
// Carries out the verb that element 0 of arguments names ("-achv", "-stats", "-clear",
// "-indicate", "-score", "-showleaderboards", "-statf", "-read", "-batch", "-entries", "-upload",
// "-clearachv", "-overlay", "-achievements", "-icons"; compared byte for byte, case-sensitive, no
// prefix). An element 0 that names no verb does nothing. The first six and "-clearachv" are
// followed by a store on every ending; "-statf" and "-batch" too, unless their value or file could
// not be used (nothing was done then); "-read", "-entries", "-upload", "-overlay", "-achievements"
// and "-icons" never. A simple verb calls its accessor before it reads its elements, and reads them
// all before it converts any; "-score" and "-overlay" check their request before they call any
// accessor. Throws std::out_of_range when the verb needs an element that the list does not have;
// no operation of the verb has been made then. The status: kExitDone when the platform did its
// operation (or element 0 names no verb), kExitOperationRefused when it answered that it did not,
// kExitNoInterface when the accessor yielded no interface, or the verb's own ending (the score's,
// 15 to 19, 26 to 28).
VerbEnding CarryOutVerb(const ArgumentList& arguments);
