/*
 * Fills a TLMRSettingsController with INI and XML files on several levels and checks reading,
 * writing and saving. A key is a path such as Level/Name; GetValue looks through the levels,
 * private before user, until one has the key, while GetValueFrom asks a single level. A write
 * names its level and fails if that level is absent or read-only. Changes to an XML level reach
 * the file with FlushSettings, or at once through SaveValue.
 */
#include "foundation/settings/SettingsController.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "LogCapture.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Each test works in its own temporary folder. The log capture is a member, so it starts before a
// test creates its store and still listens while the store is destroyed.
class SettingsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
  }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  // One file per level, each holding "Level/Name" and a key of its own.
  void AddAllLevels(TLMRSettingsController& store) {
    ASSERT_TRUE(
        writeFile(path("Program/Settings/PSettings.ini"), "[Level]\r\nName=program\r\nOnlyProgram=p\r\n"));
    ASSERT_TRUE(writeFile(path("Data/R1/Settings/DSettings.ini"), "[Level]\r\nName=data\r\nOnlyData=d\r\n"));
    // The root element User is not part of the key: Level/Name is the Name element inside Level.
    ASSERT_TRUE(writeFile(path("User/Userdata.XML"),
                          "<User><Level><Name>user program-wide</Name>"
                          "<OnlyUserSW>s</OnlyUserSW></Level></User>"));
    ASSERT_TRUE(writeFile(path("AllUsers/R1/Settings/AllUsersData.ini"),
                          "[Level]\r\nName=all users\r\nOnlyAllUsers=a\r\n"));
    ASSERT_TRUE(writeFile(path("User/R1/Settings/Userdata.XML"),
                          "<User><Level><Name>user</Name>"
                          "<OnlyUser>u</OnlyUser></Level></User>"));
    // Added in start-up order, not in read order.
    ASSERT_TRUE(store.AddIniFile(path("Program/Settings/PSettings.ini"), shcSoftwareIni, true));
    // The last argument marks a level as read-only. The program and data files are added with
    // true, the user and all-users files with false.
    ASSERT_TRUE(store.AddIniFile(path("User/Userdata.XML"), shcUserdataSW, false));
    ASSERT_TRUE(store.AddIniFile(path("Data/R1/Settings/DSettings.ini"), shcDataIni, true));
    ASSERT_TRUE(store.AddIniFile(path("User/R1/Settings/Userdata.XML"), shcUserdata, false));
    ASSERT_TRUE(store.AddIniFile(path("AllUsers/R1/Settings/AllUsersData.ini"), shcAllUsersData, false));
  }

  QTemporaryDir dir;
  TLogCapture log;
};

TEST_F(SettingsControllerTest, LevelsAnswerInPriorityOrder) {
  TLMRSettingsController store;
  AddAllLevels(store);
  // No AddIniFile call was made for the private level; the controller has it without a file.
  ASSERT_TRUE(store.SetValue("Level/Name", "private", shcPrivate));
  ASSERT_TRUE(store.SetValue("Level/OnlyPrivate", "x", shcPrivate));

  struct Case {
    const char* key;
    QString value;
    TSettingsHookContent from;
  };
  const Case cases[] = {
      {"Level/Name", "private", shcPrivate},      {"Level/OnlyPrivate", "x", shcPrivate},
      {"Level/OnlyUser", "u", shcUserdata},       {"Level/OnlyAllUsers", "a", shcAllUsersData},
      {"Level/OnlyUserSW", "s", shcUserdataSW},   {"Level/OnlyData", "d", shcDataIni},
      {"Level/OnlyProgram", "p", shcSoftwareIni}, {"Level/Nowhere", "dflt", shcNONE},
  };
  for (const Case& c : cases) {
    // Starts with a level that is wrong for most cases, so the last one proves that a miss sets it
    // to shcNONE.
    TSettingsHookContent from = shcPrivate;
    EXPECT_EQ(store.GetValue(c.key, "dflt", from), c.value) << c.key;
    EXPECT_EQ(from, c.from) << c.key;
  }

  // Without the private value the user level wins, and so on down.
  TLMRSettingsController without;
  AddAllLevels(without);
  TSettingsHookContent from = shcNONE;
  EXPECT_EQ(without.GetValue("Level/Name", from), QStringLiteral("user"));
  EXPECT_EQ(from, shcUserdata);
  EXPECT_EQ(without.GetValue("Level/Name"), QStringLiteral("user"));

  // One level only.
  EXPECT_EQ(without.GetValueFrom(shcDataIni, "Level/Name", "d"), QStringLiteral("data"));
  EXPECT_EQ(without.GetValueFrom(shcSoftwareIni, "Level/Name", "d"), QStringLiteral("program"));
  // The user level has this key, but a read from one level does not go on to another and returns
  // the default.
  EXPECT_EQ(without.GetValueFrom(shcDataIni, "Level/OnlyUser", "d"), QStringLiteral("d"));
  EXPECT_EQ(without.GetValueFrom(shcNONE, "Level/Name", "d"), QStringLiteral("d"));
}

TEST_F(SettingsControllerTest, WritesGoToOneWritableLevel) {
  TLMRSettingsController store;
  // Before the data start-up there is no user level of the release.
  EXPECT_FALSE(store.SetValue("Localization/DataLanguage", "EN", shcUserdata));
  AddAllLevels(store);
  // Program and data were added read-only, and shcNONE names no level that could take the value.
  EXPECT_FALSE(store.SetValue("Level/Name", "x", shcSoftwareIni));
  EXPECT_FALSE(store.SetValue("Level/Name", "x", shcDataIni));
  EXPECT_FALSE(store.SetValue("Level/Name", "x", shcNONE));
  EXPECT_TRUE(store.SetValue("Level/OnlyProgram", "from user", shcUserdata));
  EXPECT_TRUE(store.SetValue("Shared/Value", "all", shcAllUsersData));
  // The user's value now hides the program's, which is still p when its own level is asked.
  EXPECT_EQ(store.GetValue("Level/OnlyProgram"), QStringLiteral("from user"));
  EXPECT_EQ(store.GetValueFrom(shcSoftwareIni, "Level/OnlyProgram", ""), QStringLiteral("p"));
  // The INI level wrote at once; the read-only files are untouched.
  EXPECT_TRUE(readFile(path("AllUsers/R1/Settings/AllUsersData.ini")).contains("[Shared]\r\nValue=all\r\n"));
  EXPECT_EQ(readFile(path("Program/Settings/PSettings.ini")),
            QByteArray("[Level]\r\nName=program\r\nOnlyProgram=p\r\n"));
  // The XML level needs this flush before its file can be compared, unlike the INI level above.
  EXPECT_TRUE(store.FlushSettings());
  EXPECT_TRUE(
      readFile(path("User/R1/Settings/Userdata.XML")).contains("<OnlyProgram>from user</OnlyProgram>"));
}

TEST_F(SettingsControllerTest, SaveValueWritesTheLevelsFileAtOnce) {
  TLMRSettingsController store;
  EXPECT_FALSE(store.SaveValue("Catalog/Bookmarks", "x", shcUserdata)) << "no user level yet";
  AddAllLevels(store);
  EXPECT_FALSE(store.SaveValue("Level/Name", "x", shcDataIni)) << "read-only";
  // Through the hooks the windows' controllers are given.
  const TSetSettingsHookFunc lSave = SaveSettingsHookOf(&store);
  const TGetSettingsHookFunc lGet = GetSettingsHookOf(&store);
  // The value contains an equals sign itself and must come back whole.
  ASSERT_TRUE(lSave("Catalog/Bookmarks", "KEY_00_001000_A=Eins", shcUserdata));
  // There is no FlushSettings call in between: the file must hold the value as soon as the hook
  // returns.
  EXPECT_TRUE(readFile(path("User/R1/Settings/Userdata.XML")).contains("KEY_00_001000_A=Eins"));
  EXPECT_EQ(lGet("Catalog/Bookmarks", "none"), "KEY_00_001000_A=Eins");
  EXPECT_EQ(lGet("Catalog/Missing", "none"), "none");
  // Hooks made from a null store can still be called; saving then returns false and reading
  // returns the default.
  EXPECT_FALSE(SaveSettingsHookOf(nullptr)("Catalog/Bookmarks", "x", shcUserdata));
  EXPECT_EQ(GetSettingsHookOf(nullptr)("Catalog/Bookmarks", "none"), "none");
}

TEST_F(SettingsControllerTest, AddIniFileCases) {
  TLMRSettingsController store;
  // A read-only level needs an existing file, be it INI or XML. After a refusal no hook remains
  // for the level.
  EXPECT_FALSE(store.AddIniFile(path("missing.ini"), shcDataIni, true));
  EXPECT_FALSE(store.AddIniFile(path("missing.xml"), shcUserdata, true));
  EXPECT_EQ(store.GetHook(shcDataIni), nullptr);
  ASSERT_TRUE(writeFile(path("settings.cfg"), "[A]\r\nb=1\r\n"));
  // The content is proper INI text, so it is the .cfg ending that leads to the refusal.
  EXPECT_FALSE(store.AddIniFile(path("settings.cfg"), shcDataIni, true));
  EXPECT_EQ(store.GetHook(shcDataIni), nullptr);

  // A missing writable XML file gets a new document, created on flush.
  const QString fresh = path("User/Settings/Userdata.XML");
  EXPECT_TRUE(store.AddIniFile(fresh, shcUserdata, false));
  ASSERT_NE(store.GetHook(shcUserdata), nullptr);
  EXPECT_FALSE(QFileInfo::exists(fresh));
  // Writes the new document although no value was set, and creates the folders User/Settings for
  // it.
  EXPECT_TRUE(store.FlushSettings());
  EXPECT_TRUE(QFileInfo::exists(fresh));

  // A name spelled in another case finds the file that is there.
  ASSERT_TRUE(writeFile(path("Data/settings/dsettings.ini"), "[A]\r\nb=2\r\n"));
  EXPECT_TRUE(store.AddIniFile(path("Data/Settings/DSettings.ini"), shcDataIni, true));
  EXPECT_EQ(store.GetValue("A/b"), QStringLiteral("2"));
  // Present from the start, although no file was added for it.
  EXPECT_NE(store.GetHook(shcPrivate), nullptr);
}

// Two files can share a level. For both, the later Configurator.ini answers first; for first,
// which it lacks, the search goes on to DSettings.ini. GetHook, by contrast, returns the hook that
// was added first.
TEST_F(SettingsControllerTest, LaterHookOfOneLevelIsAskedFirst) {
  ASSERT_TRUE(writeFile(path("DSettings.ini"), "[A]\r\nboth=dsettings\r\nfirst=only\r\n"));
  ASSERT_TRUE(writeFile(path("Conf/Configurator.ini"), "[A]\r\nboth=configurator\r\n"));
  TLMRSettingsController store;
  ASSERT_TRUE(store.AddIniFile(path("DSettings.ini"), shcDataIni, true));
  ASSERT_TRUE(store.AddIniFile(path("Conf/Configurator.ini"), shcDataIni, true));
  EXPECT_EQ(store.GetValue("A/both"), QStringLiteral("configurator"));
  EXPECT_EQ(store.GetValueFrom(shcDataIni, "A/both", ""), QStringLiteral("configurator"));
  EXPECT_EQ(store.GetValue("A/first"), QStringLiteral("only"));
  ASSERT_NE(store.GetHook(shcDataIni), nullptr);
  EXPECT_TRUE(store.GetHook(shcDataIni)->FileName().endsWith(QStringLiteral("/DSettings.ini")));
}

TEST_F(SettingsControllerTest, FlushReportsAFailureAndStillFlushesTheOthers) {
  // The last end tag is cut off, so the text is not valid XML. AddIniFile still accepts the file,
  // but setting a value and flushing then report failure, and the bytes on disk must stay as they
  // are.
  const QByteArray broken = "<User><A>1</A";
  ASSERT_TRUE(writeFile(path("Broken/Userdata.XML"), broken));
  {
    // The inner block ends the store's life before the last comparison.
    TLMRSettingsController store;
    ASSERT_TRUE(store.AddIniFile(path("Broken/Userdata.XML"), shcUserdataSW, false));
    ASSERT_TRUE(store.AddIniFile(path("Good/Userdata.XML"), shcUserdata, false));
    EXPECT_FALSE(store.SetValue("A", "2", shcUserdataSW));
    EXPECT_TRUE(store.SetValue("B/C", "3", shcUserdata));
    EXPECT_FALSE(store.FlushSettings());
    // The failure of the broken level does not keep the good one from being written.
    EXPECT_TRUE(readFile(path("Good/Userdata.XML")).contains("<C>3</C>"));
    EXPECT_EQ(readFile(path("Broken/Userdata.XML")), broken);
  }
  // Compared once more, because destroying the store must not write over the unreadable file
  // either.
  EXPECT_EQ(readFile(path("Broken/Userdata.XML")), broken);
  EXPECT_TRUE(log.With(QStringLiteral("Broken/Userdata.XML")).size() >= 1) << log.Lines().join('\n').toStdString();
}

TEST_F(SettingsControllerTest, LogsReadsAndWritesButNeverValuesWritten) {
  TLMRSettingsController store;
  store.SetValue("Internet/Proxy/Password", "geheim123", shcPrivate);
  store.GetValue("Pricing/UseLP1", "0");
  store.GetValueFrom(shcDataIni, "Localization/Region", "WW");
  // This read finds the value set above and also brings its own default, so neither text may enter
  // the log through reading.
  store.GetValue("Internet/Proxy/Password", "defaultSecret");
  EXPECT_TRUE(log.Lines().join('\n').contains(QStringLiteral("SETTINGS SET TO: Internet/Proxy/Password6")))
      << log.Lines().join('\n').toStdString();
  // For ordinary keys the log does show a text in brackets, here 0 and below WW; the password key
  // is the exception.
  EXPECT_TRUE(log.Lines().join('\n').contains(QStringLiteral("SETTINGS GET: Pricing/UseLP1 (0)")));
  EXPECT_TRUE(log.Lines().join('\n').contains(QStringLiteral("SETTINGS GET FROM: Localization/Region (WW)2")));
  EXPECT_FALSE(log.Lines().join('\n').contains(QStringLiteral("geheim123")));
  EXPECT_FALSE(log.Lines().join('\n').contains(QStringLiteral("defaultSecret")));
}

}  // namespace
