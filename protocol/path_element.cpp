#include "protocol/path_element.h"

namespace {

// The path that starts at element index, each element read through element(i).
template <typename Element>
PathElement ReadFrom(const ArgumentList& arguments, std::size_t index, Element element) {
  PathElement read;
  const std::string& first = element(index);
  if (first.empty() || first[0] != '"') {
    read.wellFormed = true;
    read.path = first;
    read.next = index + 1;
    return read;
  }
  // The elements were cut at single spaces, so joining them with one space gives back the
  // command line from this element on, and each space passed is one element passed.
  std::string rest = first;
  for (std::size_t i = index + 1; i < arguments.Count(); ++i) {
    rest += ' ';
    rest += element(i);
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
  read.path = rest.substr(1, close - 1);
  read.next = index + spaces + 1;
  return read;
}

}  // namespace

PathElement ReadPassedPathElement(const ArgumentList& arguments, std::size_t index) {
  PathElement passed = ReadFrom(
      arguments, index, [&](std::size_t i) -> const std::string& { return arguments.At(i); });
  passed.asPassed = passed.path;
  return passed;
}

PathElement ReadPathElement(const ArgumentList& arguments, std::size_t index) {
  PathElement passed = ReadPassedPathElement(arguments, index);
  const PathElement opened = ReadFrom(
      arguments, index, [&](std::size_t i) -> const std::string& { return arguments.PathAt(i); });
  if (opened.wellFormed == passed.wellFormed && opened.next == passed.next) {
    passed.path = opened.path;
  }
  return passed;
}
