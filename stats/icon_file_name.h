#pragma once

#include <string>
#include <vector>

// The names of the icon files -icons writes, one per achievement, derived from the achievement's
// name so that a game can tell which is which, and safe in any folder on every system courier runs
// on: nothing in a name can reach outside the folder, name a device or clash with another.

// IconFileNames()
//
// The file name of each achievement name, in the same order. A name's letters A-Z and a-z, digits
// and "_" are kept; every other byte (a space, ".", "/", "\", "-", a byte of a UTF-8 character) is
// written "-XX", its value in two capital hexadecimal digits; ".png" is added:
//
//   ACH_WIN_ONE_GAME  -> ACH_WIN_ONE_GAME.png
//   ach.a/b           -> ach-2Ea-2Fb.png
//
// A name Windows keeps for a device (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any case) has its
// last byte written "-XX" too (CON -> CO-4E.png). Windows does not tell capitals from small letters
// in file names, so when two different names of the list would get names equal but for the case of
// letters (ACH_a, ACH_A), each of those has every capital written "-XX" as well (ACH_a ->
// -41-43-48_a.png), which keeps them apart. A name whose file name would be longer than 200 bytes
// is named by its MD5 instead: "md5.", the 32 small hexadecimal digits of the name's MD5, ".png".
// The same name given twice gets the same file name.
std::vector<std::string> IconFileNames(const std::vector<std::string>& names);
