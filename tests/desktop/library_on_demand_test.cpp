/*
 * Checks a shared library loaded by name at run time. Making the object loads nothing; Open loads
 * it and reports failure through its error text, while a function lookup that fails ends the
 * process instead of returning null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "desktop/library_on_demand.h"

namespace pp::app {
namespace {

// zlib is installed wherever the program builds: the PNG library needs it.
constexpr const char* kPresent = "libz.so.1";
constexpr const char* kAbsent = "libpanelplay-no-such-library.so.9";

TEST(LibraryOnDemandTest, AnInstalledLibraryOpensOnceAndItsFunctionsAnswer) {
  LibraryOnDemand library(kPresent);
  EXPECT_FALSE(library.is_open());
  std::string error;
  ASSERT_TRUE(library.Open(&error)) << error;
  EXPECT_TRUE(library.is_open());
  EXPECT_TRUE(library.Open(&error));
  const auto version = FunctionOf<const char*()>(library, "zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::strncmp(version(), "1.", 2), 0) << version();
}

TEST(LibraryOnDemandTest, AMissingLibraryIsNamedWithTheLoadersReason) {
  LibraryOnDemand library(kAbsent);
  std::string error;
  EXPECT_FALSE(library.Open(&error));
  EXPECT_FALSE(library.is_open());
  // With position 0, rfind can match only at the start, so the message must begin with the
  // library's name.
  EXPECT_EQ(error.rfind(std::string(kAbsent) + " cannot be loaded: ", 0), 0) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// Neither object is opened first, so Function itself has to try the load. EXPECT_DEATH runs each
// call in a child process, so the test itself goes on.
TEST(LibraryOnDemandDeathTest, AFunctionThatCannotBeHadEndsTheProgramNamingIt) {
  LibraryOnDemand present(kPresent);
  EXPECT_DEATH(present.Function("no_such_function"), "libz.so.1 has no function no_such_function");
  LibraryOnDemand absent(kAbsent);
  EXPECT_DEATH(absent.Function("zlibVersion"), "cannot be loaded.*and zlibVersion needs it");
}

}  // namespace
}  // namespace pp::app
