#include "protocol/name_element.h"

NameElement ReadNameElement(const ArgumentList& arguments, std::size_t index) {
  NameElement read;
  const std::string& first = arguments.At(index);
  const bool opens = !first.empty() && first[0] == '"' && first.find('"', 1) == std::string::npos;
  if (!opens) {
    read.wellFormed = true;
    read.name = first == "\"\"" ? std::string() : first;
    read.asPassed = first;
    read.next = index + 1;
    return read;
  }
  // The elements were cut at single spaces, so joining them with one space gives back the
  // command line from this element on, and each space passed is one element passed.
  std::string rest = first;
  for (std::size_t i = index + 1; i < arguments.Count(); ++i) {
    rest += ' ';
    rest += arguments.At(i);
  }
  const std::size_t close = rest.find('"', 1);
  if (close == std::string::npos) {
    read.fault = "has no closing quote";
    return read;
  }
  if (close + 1 < rest.size() && rest[close + 1] != ' ') {
    read.fault = "has text after its closing quote";
    return read;
  }
  std::size_t spaces = 0;
  for (std::size_t i = 0; i < close; ++i) {
    spaces += rest[i] == ' ' ? 1 : 0;
  }
  read.wellFormed = true;
  read.name = rest.substr(1, close - 1);
  read.asPassed = rest.substr(0, close + 1);
  read.next = index + spaces + 1;
  return read;
}
