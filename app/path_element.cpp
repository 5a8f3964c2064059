#include "app/path_element.h"

PathElement ReadPathElement(const ArgumentList& arguments, std::size_t index) {
  PathElement element;
  const std::string& first = arguments.At(index);
  if (first.empty() || first[0] != '"') {
    element.wellFormed = true;
    element.path = first;
    element.next = index + 1;
    return element;
  }
  // The elements were cut at single spaces, so joining them with one space gives back the
  // command line from this element on, and each space passed is one element passed.
  std::string rest = first;
  for (std::size_t i = index + 1; i < arguments.Count(); ++i) {
    rest += ' ';
    rest += arguments.At(i);
  }
  const std::size_t close = rest.find('"', 1);
  if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ' ')) {
    return element;
  }
  std::size_t spaces = 0;
  for (std::size_t i = 0; i < close; ++i) {
    spaces += rest[i] == ' ' ? 1 : 0;
  }
  element.wellFormed = true;
  element.path = rest.substr(1, close - 1);
  element.next = index + spaces + 1;
  return element;
}
