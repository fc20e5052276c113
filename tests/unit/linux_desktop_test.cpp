// The Linux program's folders and DPI, from the environment and the X resources: the
// user's folder after the XDG base directories, the shipped data beside the program or in
// the package's folder, and Xft.dpi.
#include <gtest/gtest.h>

#include "platform/linux/x_resources.h"
#include "platform/linux/xdg_paths.h"

using platform::x11::DpiFromResources;
using platform::xdg::ProgramFolder;
using platform::xdg::UserDataFolder;

TEST(LinuxDesktop, UserFolderFollowsXdgConfigHome) {
  const struct {
    const char *config, *home, *folder;
  } cases[] = {
      {"/home/hana/.cfg", "/home/hana", "/home/hana/.cfg/pomuran-saver"},
      {"/home/hana/.cfg/", "/home/hana", "/home/hana/.cfg/pomuran-saver"},
      {"", "/home/hana", "/home/hana/.config/pomuran-saver"},
      // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directories say.
      {"cfg", "/home/hana", "/home/hana/.config/pomuran-saver"},
      // No folder named for the user: no files rather than files in the current folder.
      {"", "", ""},
      {"cfg", "home", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UserDataFolder(c.config, c.home), c.folder) << c.config;
}

TEST(LinuxDesktop, ShippedDataBesideTheProgramElseThePackagesFolder) {
  auto buildTree = [](const std::string& path) { return path == "/src/build/linux/PomuranScrData"; };
  EXPECT_EQ(ProgramFolder("/src/build/linux/pomuran-saver", buildTree), "/src/build/linux/");
  EXPECT_EQ(ProgramFolder("/usr/libexec/xscreensaver/pomuran-saver", buildTree), "/usr/share/pomuran-saver/");
  EXPECT_EQ(ProgramFolder("", buildTree), "/usr/share/pomuran-saver/");
}

TEST(LinuxDesktop, DpiFromTheXResources) {
  const struct {
    const char* resources;
    int dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120.4", 120},
      {"Xft.dpi : 96\n", 96},
      {"Xft.hintstyle:\thintslight\n", 0},
      {"Xft.dpi:\tbig\n", 0},
      {"Xft.dpi:\t0\n", 0},
      {"Xft.dpi:\t4000\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DpiFromResources(c.resources), c.dpi) << c.resources;
}
