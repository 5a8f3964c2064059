#pragma once

#include "protocol/argument_list.h"

// CommandArguments()
//
// The elements of the command this process was given, as courier reads them
// (protocol/argument_list.h). Elsewhere than Windows there is no command line as such: the tail is
// the program's arguments joined by single spaces, so `courier "-achv  X"` and `courier -achv "" X`
// give the same tail.
//
// On Windows argc and argv are not used: the elements are cut from the tail of the ANSI command
// line (protocol/command_tail.h), whose bytes are the names the platform is given, unchanged. The
// tail of the wide command line is cut by the same rule, and each of its elements becomes the form
// as a path of the element it stands for (in UTF-8), so that a path the ANSI code page cannot spell
// (a Cyrillic user name on a Western system) is opened as the game wrote it. The two line up one
// for one only when each wide element, turned into the ANSI code page as the system turned the
// command line, gives that element's bytes; when any does not (a character the system's best fit
// turned into a space or a quote), the paths are the ANSI elements, as before.
ArgumentList CommandArguments(int argc, char** argv);
