#include "protocol/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLineTail, SkipsTheProgramNameAndTheBlanksAfterIt) {
  const struct {
    const char* commandLine;
    const char* tail;
  } cases[] = {
      {"courier.exe -achv A", "-achv A"},
      {"\"C:\\Program Files\\Game\\courier.exe\" -achv A", "-achv A"},
      {"courier.exe\t  -achv A", "-achv A"},
      {"courier.exe \r\n\x01\x1f-achv", "-achv"},
      // The name ends at the next blank outside quotes, not at the closing quote.
      {"\"C:\\a b\"rest -achv", "-achv"},
      {"a\"b c\"d -achv", "-achv"},
      // An unclosed quote makes the whole line the name.
      {"\"C:\\a b\\courier.exe -achv A", ""},
      // A line that begins with a blank has an empty name.
      {" -achv A", "-achv A"},
      {"\t\t-achv A", "-achv A"},
      // Bytes 0x80-0xFF are never blanks, in the name or at the start of the tail.
      {"courier\xe9.exe -achv", "-achv"},
      {"courier.exe \xe9verb", "\xe9verb"},
      {"\xa0\xff x", "x"},
      // Blanks after the last argument stay.
      {"courier.exe -achv A  ", "-achv A  "},
      {"courier.exe", ""},
      {"courier.exe   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("command line: ") + c.commandLine);
    EXPECT_STREQ(CommandLineTail(c.commandLine), c.tail);
    // The wide command line's tail, by the same rule: bytes 0x80-0xFF widened as Latin-1 are the
    // same characters, never blanks.
    std::wstring wide;
    for (const char* p = c.commandLine; *p != 0; ++p) {
      wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    std::wstring wideTail;
    for (const char* p = c.tail; *p != 0; ++p) {
      wideTail += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    EXPECT_EQ(std::wstring(CommandLineTail(wide.c_str())), wideTail);
  }
}

}  // namespace
