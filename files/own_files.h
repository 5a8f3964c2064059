#pragma once

#include <string>

#include "protocol/path_element.h"

// The files an answer must never take the place of. Written over, courier's own program or the
// platform's library beside it would be lost to the game (and a library mapped into the running
// courier, changed in place, ends it with a signal); an icon file the same run writes would hold
// the answer's text or lose it.

// AnswerOverOwnFile()
//
// True when out names courier's running program or the platform's library it loaded (at
// libraryPath, empty for none): that path, a link to either or another name of the same file.
// Standard error then says so, naming out as passed. Never true for "-".
bool AnswerOverOwnFile(const PathElement& out, const std::string& libraryPath);

// AnswerIsFileInFolder()
//
// True when the answer's path out names the file name in folder, or the file there now (a link to
// it, another name of it). Standard error then says so.
bool AnswerIsFileInFolder(const PathElement& out, const std::string& folder,
                          const std::string& name);
