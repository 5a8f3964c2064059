#include "protocol/argument_list.h"

#include <stdexcept>
#include <utility>

ArgumentList::ArgumentList(std::vector<std::string> elements) : elements_(std::move(elements)) {}

ArgumentList::ArgumentList(std::vector<std::string> elements, std::vector<std::string> paths)
    : elements_(std::move(elements)), paths_(std::move(paths)) {
  if (paths_.size() != elements_.size()) {
    paths_.clear();
  }
}

const std::string& ArgumentList::At(std::size_t index) const {
  if (index >= elements_.size()) {
    throw std::out_of_range("the command has no element " + std::to_string(index));
  }
  return elements_[index];
}

const std::string& ArgumentList::PathAt(std::size_t index) const {
  const std::string& element = At(index);
  return paths_.empty() ? element : paths_[index];
}

ArgumentList SplitArguments(const std::string& tail) {
  std::vector<std::string> elements;
  std::size_t start = 0;
  // Each pass takes the bytes up to the next space and consumes that space; a pass that starts
  // at the very end (nothing left, not even a space) adds nothing, which is what drops the empty
  // piece after a trailing space.
  while (start < tail.size()) {
    const std::size_t space = tail.find(' ', start);
    if (space == std::string::npos) {
      elements.push_back(tail.substr(start));
      break;
    }
    elements.push_back(tail.substr(start, space - start));
    start = space + 1;
  }
  return ArgumentList(std::move(elements));
}
