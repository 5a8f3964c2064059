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
// An element 0 that names no verb does nothing. The verb's accessor is called before its elements
// are read, and all elements are read before any is converted. Throws std::out_of_range when the
// verb needs an element that the list does not have; no operation of the verb has been made then.
VerbOutcome CarryOutVerb(const ArgumentList& arguments);
