#pragma once

#include <cstddef>
#include <string>

#include "protocol/argument_list.h"

// A path named on the command line, and where the elements after it start.
struct PathElement {
  bool wellFormed = false;  // false: a quoted path whose closing quote is missing or misplaced
  // When not well formed, what is wrong, in words that follow "its path": "has no closing quote",
  // or, for a closing quote with more of the element after it ("a.txt"x), "has text after its
  // closing quote". Empty when well formed.
  const char* fault = "";
  std::string path;      // to open: read from the elements' forms as paths (ArgumentList::PathAt)
  std::string asPassed;  // the same path in the bytes of the elements, for courier's messages
  std::size_t next = 0;  // the index of the first element after the path
};

// ReadPathElement()
//
// Reads the path that starts at element index. Elements never hold a space, so a path that holds
// spaces is written between double quotes: it then runs from the byte after the opening quote to
// the next quote, which must end the command line or be followed by a space. Otherwise the path is
// the element itself, quotes elsewhere in it included. Throws std::out_of_range when the list has
// no element index.
//
//   -batch a.txt x          -> "a.txt", next 2
//   -batch "My Game/a.txt"  -> "My Game/a.txt", next 3 (the quoted path spans two elements)
//   -batch "My Game/a.txt   -> not well formed: no closing quote
//   -batch "a"b             -> not well formed: text after its closing quote
//
// The elements decide (wellFormed, next and asPassed, as they always have); path is read the same
// way from the elements' forms as paths, and is asPassed whenever those would span other elements.
PathElement ReadPathElement(const ArgumentList& arguments, std::size_t index);

// ReadPassedPathElement()
//
// The same reading from the elements as passed (ArgumentList::At) alone, on every system: for a
// text that is quoted as a path is but is no path (a board's name, protocol/name_element.h).
PathElement ReadPassedPathElement(const ArgumentList& arguments, std::size_t index);
