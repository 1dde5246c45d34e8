// Where a package installs by its kind, TYPE and RELEASE, and which entry
// names may go there.
#include "update-tools/PatcherTargets.h"

#include "PatcherTestSupport.h"

using namespace patchertest;

namespace {

// Adds a path controller that works on the installation tree written by the base class.
class PatcherTargetsTest : public TPatcherTree {
 protected:
  void SetUp() override {
    // Must come first: it fills vRoot and vProgram, used below, and writes the files.
    TPatcherTree::SetUp();
    // The lambda is called on the spot to fill the struct. Its values keep the user's folders
    // inside the temporary tree, away from those of whoever runs the test.
    vPaths.SetSpecialFolders([this] {
      TLMRSpecialFolders lSpecial;
      lSpecial.vLocalAppData = vRoot + "home/";
      lSpecial.vUserName = "tester";
      return lSpecial;
    }());
    vPaths.SetMountTableFile(vRoot + "mounts");
    ASSERT_TRUE(vPaths.Init(vProgram));
    vPaths.SetVersion("KV2501");
  }
  TLMRPathController vPaths;
};

TEST_F(PatcherTargetsTest, TheTargetBaseByKindTypeAndRelease) {
  // The release is checked even where it doesn't shape the path: a software copy goes to vProgram
  // for "TQ55" and for "", yet "../x" is refused. A difference database goes to the release's
  // folder whatever the package type. NEW has no folder in the tree, so a configurator target
  // needn't exist beforehand.
  const struct {
    quint8 type;
    quint8 subType;
    const char* release;
    QString expected;  // empty: refused
  } kCases[] = {
      {utSoftware, udCopy, "TQ55", vProgram},
      {utSoftware, udInstallation, "", vProgram},
      {utSoftware, udReplace, "TQ55", vProgram + "TQ55/"},
      {utSoftware, udDiffDB, "KV2501", vRelease},
      {utData, udCopy, "kv2501", vRelease},  // the folder's own spelling
      {utData, udReplace, "KV2501", vRelease},
      {utConfigurator, udCopy, "CFG1", vConf + "CFG1/"},
      {utConfigurator, udReplace, "NEW", vConf + "NEW/"},
      {utConfigurator, udDiffDB, "KV2501", vRelease},
      {utNone, udCopy, "TQ55", ""},
      {7, udCopy, "TQ55", ""},
      {utData, udCopy, "", ""},
      {utData, udCopy, "../KV2501", ""},
      {utData, udCopy, "KV2501/DB", ""},
      {utData, udCopy, ".", ""},
      {utSoftware, udCopy, "../x", ""},
  };
  for (const auto& lCase : kCases) {
    SCOPED_TRACE(std::to_string(lCase.type) + " " + std::to_string(lCase.subType) + " " + lCase.release);
    QString lError;
    EXPECT_EQ(PatcherTargetBase(vPaths, lCase.type, lCase.subType, lCase.release, &lError), lCase.expected);
    // An error text is expected exactly when the returned path is empty.
    EXPECT_EQ(lError.isEmpty(), !lCase.expected.isEmpty());
  }
}

TEST_F(PatcherTargetsTest, TargetsTakeTheSpellingOnDiskAndStayBelowTheirBase) {
  // The three links cover a folder outside the base, a folder inside it and a single file.
  ASSERT_TRUE(QFile::link(vOutside, vProgram + "Plugins"));
  ASSERT_TRUE(QFile::link(vProgram + "DLL", vProgram + "Libraries"));
  ASSERT_TRUE(QFile::link(vProgram + "Lumora", vProgram + "Start"));
  // Parts found on disk take its spelling: dll/LIBLUMLINK.SO becomes DLL/libLumlink.so. SetUp
  // makes no Common folder, so common/texts/New.txt stays as given. Lumora/x is refused because
  // Lumora is a file, and DLL because it is a folder.
  const std::pair<const char*, QString> kCases[] = {
      {"common/texts/New.txt", vProgram + "common/texts/New.txt"},
      {"dll/LIBLUMLINK.SO", vProgram + "DLL/libLumlink.so"},
      {"Libraries/libLumlink.so", vProgram + "Libraries/libLumlink.so"},  // a link that stays inside
      {"History\\TQ55_1.0000.INI", vProgram + "History/TQ55_1.0000.INI"},
      {"Plugins/x", ""},
      {"Start", ""},  // a link as the target
      {"Lumora/x", ""},
      {"DLL", ""},
      {"../x", ""},
      {".hidden", ""},
      {"Common/.cache/x", ""},
      {"Lumora.~~", ""},
      {"Common/", ""},
  };
  for (const auto& [lName, lExpected] : kCases) {
    SCOPED_TRACE(lName);
    QString lError;
    EXPECT_EQ(CheckedTargetPath(vProgram, lName, &lError), lExpected);
    EXPECT_EQ(lError.isEmpty(), !lExpected.isEmpty()) << lError.toStdString();
  }
}

TEST(PatcherEntryModeTest, StoredRightsWithoutSetIdOrWritesForOthers) {
  // The unix mode sits in the upper 16 bits; 0 and 0x20 have none there and fall back to 0644.
  // 0104777 is a regular file with set-user-ID and 0777: dropping that bit and the write rights of
  // group and others leaves 0755. 0120777 is a link and 0040755 a folder, so their rights are
  // ignored in favour of 0644.
  const std::pair<quint32, quint32> kCases[] = {{0, 0644},
                                                {0x20, 0644},
                                                {0100755u << 16, 0755},
                                                {0104777u << 16, 0755},
                                                {0100600u << 16, 0600},
                                                {0120777u << 16, 0644},
                                                {0040755u << 16, 0644}};
  for (const auto& [lAttributes, lMode] : kCases) {
    TZipArchiveItem lItem;
    lItem.ExternalAttributes = lAttributes;
    EXPECT_EQ(EntryFileMode(lItem), lMode) << std::oct << lAttributes;
  }
}

}  // namespace
