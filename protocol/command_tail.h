#pragma once

// CommandLineTail()
//
// The command-line tail of a full Windows command line (as GetCommandLineA() gives it): what is
// left after the program's own name and the blanks that follow it. Returns a pointer into
// commandLine.
//
// The name runs up to the first byte 0x01-0x20 outside double quotes; each quote passed flips
// "inside quotes" and belongs to the name, so a quoted path with spaces is skipped whole and an
// unclosed quote makes the whole line the name. Then every byte 0x01-0x20 is skipped. Bytes are
// compared as unsigned, so 0x80-0xFF are never blanks. Nothing is removed from the end.
const char* CommandLineTail(const char* commandLine);

// The same tail of the wide command line (GetCommandLineW()), by the same rule on its characters.
const wchar_t* CommandLineTail(const wchar_t* commandLine);
