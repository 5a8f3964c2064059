#include "protocol/name_element.h"

#include "protocol/path_element.h"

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
  // A quote opened: the name runs as a quoted path does.
  const PathElement quoted = ReadPassedPathElement(arguments, index);
  read.wellFormed = quoted.wellFormed;
  read.fault = quoted.fault;
  if (quoted.wellFormed) {
    read.name = quoted.path;
    read.asPassed = '"' + quoted.path + '"';
    read.next = quoted.next;
  }
  return read;
}
