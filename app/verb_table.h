#pragma once

#include "app/argument_list.h"
#include "app/exit_status.h"

// CarryOutVerb()
//
// Carries out the verb that element 0 of arguments names ("-achv", "-stats", "-clear",
// "-indicate", "-score", "-showleaderboards"; compared byte for byte, case-sensitive, no prefix).
// An element 0 that names no verb does nothing. A simple verb calls its accessor before it reads
// its elements, and reads them all before it converts any; "-score" checks its request before it
// calls any accessor. Throws std::out_of_range when the verb needs an element that the list does
// not have; no operation of the verb has been made then.
// Returns how the verb ended: kExitDone when the platform did its operation (or element 0 names no
// verb), kExitOperationRefused when it answered that it did not, kExitNoInterface when the
// accessor yielded no interface, or the status of the score verb's own ending.
ExitStatus CarryOutVerb(const ArgumentList& arguments);
