// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

#include "util/LibraryLoader.h"

namespace {
// Tests LibraryLoader on the C math library, which the test program itself uses. LibmPath asks the
// dynamic linker which file holds cos, and that path is then loaded, bound by name and unloaded.
std::string LibmPath() {
  Dl_info info{};
  // The typed pointer picks the double overload of std::cos, whose address can then be looked up.
  double (*cosine)(double) = &std::cos;
  if (!dladdr(reinterpret_cast<void*>(cosine), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}
}  // namespace

TEST(LibraryLoader, BindsPresentNamesAndReportsMissingOnes) {
  const std::string path = LibmPath();
  ASSERT_FALSE(path.empty());
  hibiki::LibraryLoader lib;
  ASSERT_TRUE(lib.Load(path)) << lib.LastError();
  auto cosine = lib.Bind<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.Bind<void (*)()>("Kagura_NoSuchEntry"), nullptr);
  ASSERT_EQ(lib.MissingNames().size(), 1u);
  EXPECT_EQ(lib.MissingNames()[0], "Kagura_NoSuchEntry");
  EXPECT_TRUE(lib.Has("sin"));
  lib.Unload();
  EXPECT_FALSE(lib.IsLoaded());
  // After Unload even a name that was bound before gives null.
  EXPECT_EQ(lib.Bind<void (*)()>("cos"), nullptr);
}

TEST(LibraryLoader, RefusesMissingFilesAndBareNames) {
  hibiki::LibraryLoader lib;
  EXPECT_FALSE(lib.Load("/nonexistent/Plugins/Kagura.so"));
  EXPECT_FALSE(lib.LastError().empty());
  // A bare name would be searched for on the library path (or the working folder).
  EXPECT_FALSE(lib.Load("libm.so.6"));
  EXPECT_FALSE(lib.IsLoaded());
}
