// The wizard's targets: which folders hold a Datanorm set, how an old set is
// removed (a linked picture folder loses only its link), and the own
// format's default extension.
#include "exchange/articleexport/ConvertTarget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// Each test gets its own empty folder in vDir, deleted with the fixture. Touch relies on writeFile
// making missing parent folders, since names such as D5BILD/1.jpg are used. Its ASSERT_TRUE leaves
// only Touch itself: a failed write marks the test as failed, but the test body goes on.
class ConvertTargetTest : public ::testing::Test {
 protected:
  QString Path(const QString& pName) const { return vDir.filePath(pName); }
  void Touch(const QString& pName) { ASSERT_TRUE(testsupport::writeFile(Path(pName), "x")); }

  QTemporaryDir vDir;
};

TEST_F(ConvertTargetTest, WhatCountsAsADatanormSet) {
  // The number needs three digits from 001 to 999, so .000, .01 and .1000 do not count, and case
  // is ignored. The picture folder alone is enough for a set, but a file called D5BILD.txt is not.
  const struct {
    const char* file;
    bool holds;
  } kCases[] = {
      {"DATANORM.003", true}, {"datanorm.999", true},  {"DATANORM.001", true},   {"DATANORM.RAB", true},
      {"Datanorm.wrg", true}, {"D5BILD/a.jpg", true},  {"DATANORM.000", false},  {"DATANORM.1000", false},
      {"DATANORM.01", false}, {"DATANORM.TXT", false}, {"XDATANORM.001", false}, {"D5BILD.txt", false},
  };
  for (const auto& k : kCases) {
    // A new folder per row keeps a file of an earlier row from answering for this one.
    QTemporaryDir lDir;
    ASSERT_TRUE(testsupport::writeFile(lDir.filePath(k.file), "x"));
    EXPECT_EQ(TConvertTarget::HoldsDatanormData(lDir.path()), k.holds) << k.file;
  }
  EXPECT_FALSE(TConvertTarget::HoldsDatanormData(vDir.path()));
  EXPECT_FALSE(TConvertTarget::HoldsDatanormData(Path("missing")));
  EXPECT_EQ(TConvertTarget::DatanormTargetName(vDir.path()), Path("DATANORM.001"));
}

TEST_F(ConvertTargetTest, RemovingASetTakesOnlyItsFiles) {
  for (const char* f : {"DATANORM.001", "DATANORM.002", "datanorm.rab", "DATANORM.WRG", "D5BILD/1.jpg",
                        "D5BILD/sub/2.png", "DATANORM.TXT", "andere.csv"})
    Touch(f);
  ASSERT_TRUE(TConvertTarget::RemoveDatanormSet(vDir.path()));
  // AllEntries lists folders too, so a picture folder left behind would show up here.
  EXPECT_EQ(QDir(vDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{"DATANORM.TXT", "andere.csv"}));
  EXPECT_FALSE(TConvertTarget::HoldsDatanormData(vDir.path()));
}

TEST_F(ConvertTargetTest, LinkedPictureFolderLosesOnlyTheLink) {
  QTemporaryDir lElsewhere;
  ASSERT_TRUE(testsupport::writeFile(lElsewhere.filePath("bild.jpg"), "jpeg"));
  Touch("DATANORM.001");
  ASSERT_TRUE(QFile::link(lElsewhere.path(), Path("D5BILD")));
  ASSERT_TRUE(TConvertTarget::HoldsDatanormData(vDir.path()));
  ASSERT_TRUE(TConvertTarget::RemoveDatanormSet(vDir.path()));
  // exists() follows links and is also false for a link whose target is gone, so isSymLink() is
  // what proves that the link itself went.
  EXPECT_FALSE(QFileInfo(Path("D5BILD")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(Path("D5BILD")));
  EXPECT_EQ(testsupport::readFile(lElsewhere.filePath("bild.jpg")), "jpeg");
}

TEST_F(ConvertTargetTest, LinkInsidePictureFolderIsNotFollowed) {
  QTemporaryDir lElsewhere;
  ASSERT_TRUE(testsupport::writeFile(lElsewhere.filePath("keep.txt"), "keep"));
  Touch("D5BILD/1.jpg");
  // D5BILD is a real folder here and is removed with its content, but this entry has to go as a
  // link; following it would empty lElsewhere.
  ASSERT_TRUE(QFile::link(lElsewhere.path(), Path("D5BILD/linked")));
  ASSERT_TRUE(TConvertTarget::RemoveDatanormSet(vDir.path()));
  EXPECT_FALSE(QFileInfo::exists(Path("D5BILD")));
  EXPECT_EQ(testsupport::readFile(lElsewhere.filePath("keep.txt")), "keep");
}

TEST_F(ConvertTargetTest, RemovalStopsAtTheFirstFailure) {
  Touch("DATANORM.001");
  // A folder under a set file's name cannot be removed as a file.
  ASSERT_TRUE(QDir().mkpath(Path("DATANORM.002/x")));
  Touch("DATANORM.RAB");
  EXPECT_FALSE(TConvertTarget::RemoveDatanormSet(vDir.path()));
  // 001 comes before the blocked 002 and is already gone, while RAB comes after it and stays.
  // Nothing is rolled back.
  EXPECT_FALSE(QFileInfo::exists(Path("DATANORM.001")));
  EXPECT_TRUE(QFileInfo::exists(Path("DATANORM.RAB")));
}

TEST_F(ConvertTargetTest, OwnFormatFiles) {
  // The extension is looked for in the file name only, so the dot in v1.2 does not count. An
  // extension that is there stays, even .csv for mdb, and an empty name stays empty.
  const struct {
    const char* name;
    const char* extension;
    const char* result;
  } kNames[] = {{"/tmp/preise", "xlsx", "/tmp/preise.xlsx"},
                {"/tmp/preise.csv", "mdb", "/tmp/preise.csv"},
                {"/tmp/v1.2/preise", "txt", "/tmp/v1.2/preise.txt"},
                {"", "mdb", ""}};
  for (const auto& k : kNames)
    EXPECT_EQ(TConvertTarget::WithDefaultExtension(k.name, k.extension), k.result) << k.name;
  const struct {
    const char* mask;
    const char* extension;
  } kMasks[] = {{"*.mdb", "mdb"}, {"*.xlsx", "xlsx"}, {"*.txt; *.csv; *.tab", "txt"}, {"*", ""}};
  for (const auto& k : kMasks) EXPECT_EQ(TConvertTarget::MaskExtension(k.mask), k.extension) << k.mask;

  Touch("alt.mdb");
  EXPECT_TRUE(TConvertTarget::RemoveFile(Path("alt.mdb")));
  EXPECT_FALSE(QFileInfo::exists(Path("alt.mdb")));
  // A file that is not there counts as removed, while a folder of that name is a failure.
  EXPECT_TRUE(TConvertTarget::RemoveFile(Path("nie.mdb")));
  ASSERT_TRUE(QDir().mkpath(Path("ordner.mdb")));
  EXPECT_FALSE(TConvertTarget::RemoveFile(Path("ordner.mdb")));
}

}  // namespace
