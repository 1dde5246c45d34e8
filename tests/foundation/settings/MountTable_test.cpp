/*
 * Checks how TMountTable parses both Linux formats, mountinfo and mounts, into the same kind of
 * entry, finds the entry holding a path and tells optical and network file systems from others.
 * Except for the last test, the tables are texts written here.
 */
#include "foundation/settings/MountTable.h"

#include <gtest/gtest.h>

namespace {

// In mountinfo, type and source follow a lone hyphen, after a varying number of optional fields:
// two in the DVD line, none in the cifs line. The octal escape \040 stands for a space, so
// TQ55\040DVD is read as TQ55 DVD.
TEST(MountTable, ParsesMountinfoAndMounts) {
  const QByteArray mountinfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 11:0 / /media/user/TQ55\\040DVD ro,relatime shared:2 master:3 - iso9660 /dev/sr0 ro\n"
      "41 22 0:50 / /mnt/share rw - cifs //srv/share rw\n";
  const auto a = TMountTable::Parse(mountinfo);
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(a[1].vMountPoint, QStringLiteral("/media/user/TQ55 DVD"));
  EXPECT_EQ(a[1].vFsType, QStringLiteral("iso9660"));
  EXPECT_EQ(a[1].vSource, QStringLiteral("/dev/sr0"));
  EXPECT_EQ(a[2].vFsType, QStringLiteral("cifs"));

  const QByteArray mounts =
      "/dev/sda1 / ext4 rw 0 0\n"
      "srv:/export /net/prog nfs4 rw 0 0\n"
      "/dev/sr0 /media/cd/ udf ro 0 0\n";
  const auto b = TMountTable::Parse(mounts);
  ASSERT_EQ(b.size(), 3);
  EXPECT_EQ(b[1].vMountPoint, QStringLiteral("/net/prog"));
  EXPECT_EQ(b[1].vFsType, QStringLiteral("nfs4"));
  // The trailing slash of /media/cd/ is removed.
  EXPECT_EQ(b[2].vMountPoint, QStringLiteral("/media/cd"));
}

TEST(MountTable, FindsTheMountHoldingAPath) {
  const auto t = TMountTable::Parse(
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sr0 /media/cd iso9660 ro 0 0\n"
      "srv:/x /media/cdrom nfs rw 0 0\n");
  struct Case {
    const char* path;
    const char* type;
  };
  // The root mount holds each of these paths too, so the longest matching mount point has to win.
  // Matches end at a whole folder name.
  const Case cases[] = {
      {"/media/cd/TQ55/Program", "iso9660"},
      {"/media/cd", "iso9660"},
      {"/media/cdrom/TQ55", "nfs"},  // not the prefix /media/cd
      {"/home/user", "ext4"},
  };
  for (const Case& c : cases) {
    const TMountEntry* e = TMountTable::FindForPath(t, QString::fromUtf8(c.path));
    ASSERT_NE(e, nullptr) << c.path;
    EXPECT_EQ(e->vFsType, QString::fromUtf8(c.type)) << c.path;
  }
  // An empty table has not even a root mount, hence null.
  EXPECT_EQ(TMountTable::FindForPath({}, "/x"), nullptr);
}

TEST(MountTable, KindsOfFileSystems) {
  for (const char* t : {"iso9660", "udf"}) EXPECT_TRUE(TMountTable::IsOpticalFs(t)) << t;
  for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "smbfs"})
    EXPECT_TRUE(TMountTable::IsNetworkFs(t)) << t;
  for (const char* t : {"ext4", "tmpfs", "vfat"}) {
    EXPECT_FALSE(TMountTable::IsOpticalFs(t)) << t;
    EXPECT_FALSE(TMountTable::IsNetworkFs(t)) << t;
  }
}

TEST(MountTable, ReadsTheSystemTable) {
  // Every Linux system has a root mount.
  const auto t = TMountTable::Read();
  ASSERT_FALSE(t.isEmpty());
  EXPECT_NE(TMountTable::FindForPath(t, "/"), nullptr);
}

}  // namespace
