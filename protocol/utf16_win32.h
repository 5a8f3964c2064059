#pragma once

#include <string>

// UTF-8 and the system's wide text (UTF-16) on Windows, where courier carries the paths it takes
// from its wide command line as UTF-8. Unpaired surrogates become U+FFFD.

std::wstring Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::wstring& text);

// The text in the ANSI code page, with the system's best fit for what it cannot spell, as
// GetCommandLineA has the command line.
std::string AnsiFromUtf16(const std::wstring& text);
