#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "courier_version.h"
#include "tests/e2e/process.h"

namespace {

TEST(ToolVersion, EachToolPrintsItsNameAndTheProjectVersion) {
  const struct {
    const char* exe;
    const char* name;
  } tools[] = {
      {COURIER_CHECK_EXE, "courier-check"},
      {COURIER_CONFIGURE_EXE, "courier-configure"},
      {COURIER_DOCTOR_EXE, "courier-doctor"},
  };
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.name);
    const ProcessResult result = RunProcess(tool.exe, {"--version"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(tool.name) + " " + COURIER_VERSION + "\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST(ToolVersion, EachToolPrintsItsUsageOnHelpAndDoesNothingElse) {
  for (const auto& [exe, name] : {std::pair{COURIER_CHECK_EXE, "courier-check"},
                                  std::pair{COURIER_CONFIGURE_EXE, "courier-configure"},
                                  std::pair{COURIER_DOCTOR_EXE, "courier-doctor"}}) {
    SCOPED_TRACE(name);
    const ProcessResult result = RunProcess(exe, {"--help"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind(std::string("usage: ") + name + " ", 0), 0u) << result.out;
    EXPECT_EQ(result.out.find("library:"), std::string::npos) << "the doctor examined";
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
