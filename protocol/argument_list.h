#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The elements of a command, cut from the command-line tail: element 0 is the verb, the others
// its arguments. Each element is an owned byte string that holds no space and no NUL byte, so it
// can be handed on as a C string unchanged. The list never changes once built.
//
// Each element may also have a form of its own as a path (protocol/path_element.h): on Windows the
// same element taken from the wide command line, in UTF-8, so that a folder the ANSI code page
// cannot spell can be opened. Names are always the elements themselves.
class ArgumentList {
 public:
  explicit ArgumentList(std::vector<std::string> elements);
  // paths: each element's form as a path, one for one; ignored unless there are as many.
  ArgumentList(std::vector<std::string> elements, std::vector<std::string> paths);

  std::size_t Count() const { return elements_.size(); }

  // The element at index; throws std::out_of_range when index is not less than Count().
  const std::string& At(std::size_t index) const;

  // The element at index as a path: its own form when the list has one, else At(index).
  const std::string& PathAt(std::size_t index) const;

 private:
  std::vector<std::string> elements_;
  std::vector<std::string> paths_;  // empty, or one per element
};

// SplitArguments()
//
// Cuts a tail at every single space byte. Nothing else separates or is interpreted: tabs,
// quotes, backslashes and bytes 0x80-0xFF are ordinary bytes, runs of spaces give empty
// elements, and one trailing space adds nothing. An empty tail gives an empty list.
//
//   "A B C" -> A, B, C     "A  B" -> A, "", B     "A " -> A     "A  " -> A, ""     " " -> ""
ArgumentList SplitArguments(const std::string& tail);
