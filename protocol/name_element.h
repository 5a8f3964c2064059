#pragma once

#include <cstddef>
#include <string>

#include "protocol/argument_list.h"

// A name that may hold spaces (a leaderboard's), as a command line gives it, and where the
// elements after it start.
struct NameElement {
  bool wellFormed = false;  // false: a quote opened before the name is missing or misplaced
  // When not well formed, what is wrong, in words that follow "the quoted name": "has no closing
  // quote", or, for a closing quote with more of the element after it ("Feet Traveled"x), "has
  // text after its closing quote". Empty when well formed.
  const char* fault = "";
  std::string name;      // what the platform is given
  std::string asPassed;  // the elements it was read from, joined by single spaces, quotes included
  std::size_t next = 0;  // the index of the first element after the name
};

// ReadNameElement()
//
// Reads the name that starts at element index. Elements never hold a space, so a name that holds
// spaces is written between double quotes, as a path is (protocol/path_element.h): an element that
// starts with a quote and has no other quote opens it, and the name runs from the byte after that
// quote to the next quote, which must end the command line or be followed by a space. Any other
// element is the name itself, quotes and all, exactly as before names could be quoted, except
// that "" is the empty name. The names of the elements are read (ArgumentList::At), never their
// forms as paths. Throws std::out_of_range when the list has no element index.
//
//   -entries - Highscores find   -> "Highscores", next 3
//   -entries - "Feet Traveled"   -> "Feet Traveled", next 4 (the quoted name spans two elements)
//   -entries - "Highscores"      -> "\"Highscores\"" (no space in it: taken as it stands)
//   -entries - a"b               -> "a\"b"
//   -entries - ""                -> "" (an empty name)
//   -entries - "Feet Traveled    -> not well formed: no closing quote
//   -entries - "Feet Traveled"x  -> not well formed: text after its closing quote
NameElement ReadNameElement(const ArgumentList& arguments, std::size_t index);
