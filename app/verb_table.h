#pragma once

#include "app/argument_list.h"

enum class VerbOutcome {
  kDone,         // the verb's operation was made, or element 0 names no verb
  kNoInterface,  // the accessor yielded no interface, so nothing was called through it
};

// CarryOutVerb()
//
// Carries out the verb that element 0 of arguments names ("-achv", "-stats", "-clear",
// "-indicate", "-score", "-showleaderboards"; compared byte for byte, case-sensitive, no prefix).
// An element 0 that names no verb does nothing. A simple verb calls its accessor before it reads
// its elements, and reads them all before it converts any; "-score" checks its request before it
// calls any accessor. Throws std::out_of_range when the verb needs an element that the list does
// not have; no operation of the verb has been made then.
VerbOutcome CarryOutVerb(const ArgumentList& arguments);
