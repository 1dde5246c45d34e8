#include "articles/ConfiguratorController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "ConfiguratorTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/SWVarsController.h"

using namespace configuratortest;

namespace {

// One configurator folder: its key and the lines of its Configurator.ini
// below the section of the key ("Title/DE=..." goes to the title section).
struct TIni {
  // Names the folder and also forms part of the section names in the ini file, so both always
  // agree.
  QString key;
  // Complete "Name=value" lines, written as they stand; blanks around a value therefore reach the
  // controller.
  QStringList values;
  // "Language=caption" lines for the section ending in /Title, which is left out when the list is
  // empty.
  QStringList titles;
};

// Owns the folder tree, the variable parser, the settings and the controller, and records each
// call that enables or disables the windows.
class ConfiguratorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    root = vDir.path() + QLatin1Char('/');
    release = root + "Release/Configurators/";
    common = root + "Conf/";
    ltemp = root + "local temp/";
    ASSERT_TRUE(QDir().mkpath(ltemp));
    // The system's temporary folder is one of the test's own, so that the
    // rest of the fixture lies outside it.
    ASSERT_TRUE(QDir().mkpath(root + "systemp"));
    vOldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", (root + "systemp").toUtf8());
    // The lambda reads ltemp through this at each call, so a test that changes ltemp changes what
    // the variable expands to from then on.
    parser = std::make_unique<TSWVarController>(
        [this](TSWVarName pName, const QString&) { return pName == swvLTempPath ? ltemp : QString(); });
    Make();
  }
  void TearDown() override {
    // The controller has to go first. It was given plain pointers to settings and parser, and its
    // callback writes to enabled, which as a later member would be destroyed before it.
    c.reset();
    qputenv("TMPDIR", vOldTmp);
  }

  // Drops the old controller before replacing the settings it points to, then builds a new one
  // that knows no configurators yet.
  void Make() {
    c.reset();
    settings = std::make_unique<TLMRSettingsController>();
    c = std::make_unique<TConfiguratorController>(settings.get(), parser.get());
    c->SetTempPath(ltemp);
    // Collects the calls in order; a start that ran through leaves false, then true.
    c->SetOnSetEnabled([this](bool pValue) { enabled << pValue; });
  }

  // Writes the folder's Configurator.ini (and a link to the stand-in named
  // "program" in it).
  void Write(const QString& pBase, const TIni& pIni, bool pWithProgram = true) {
    QByteArray lText = "[Configurators/" + pIni.key.toUtf8() + "]\r\n";
    for (const QString& lValue : pIni.values) lText += lValue.toUtf8() + "\r\n";
    if (!pIni.titles.isEmpty()) {
      lText += "[Configurators/" + pIni.key.toUtf8() + "/Title]\r\n";
      for (const QString& lTitle : pIni.titles) lText += lTitle.toUtf8() + "\r\n";
    }
    ASSERT_TRUE(testsupport::writeFile(pBase + pIni.key + "/Configurator.ini", lText));
    if (pWithProgram) {
      // The link cannot be made when the name is already taken, so a test may write the same key
      // with a program just once in a base folder.
      ASSERT_TRUE(LinkStandIn(pBase + pIni.key + "/program"));
    }
  }

  // A configurator of the release folder, loaded.
  TConfigurator* Load(const TIni& pIni) {
    Write(release, pIni);
    // Scans the whole release folder again at each call, so a second Load meets the earlier keys
    // once more and must still succeed.
    EXPECT_TRUE(c->Init(release));
    return c->GetConfigurator(pIni.key);
  }

  // Turns a missing list into a visible marker, so a failed comparison prints it instead of
  // following a null pointer.
  static QStringList Lines(const QStringList* pList) {
    return pList ? *pList : QStringList{QStringLiteral("<no list>")};
  }
  // The arguments the stand-in was run with in pKey's folder (after the working folder).
  QStringList Ran(const QString& pKey) const {
    const QByteArray lLog = testsupport::readFile(release + pKey + "/program.log");
    if (lLog.isEmpty()) return {QStringLiteral("<did not run>")};
    QStringList lLines = QString::fromUtf8(lLog).split(QLatin1Char('\n'));
    // The log ends with a line break, which leaves an empty last piece. A log of folder, a and b
    // splits into four parts; this removes the empty one and mid(1) the folder, leaving a and b.
    lLines.removeLast();
    return lLines.mid(1);
  }

  QTemporaryDir vDir;
  QByteArray vOldTmp;
  QString root, release, common, ltemp;
  std::unique_ptr<TSWVarController> parser;
  std::unique_ptr<TLMRSettingsController> settings;
  std::unique_ptr<TConfiguratorController> c;
  QList<bool> enabled;
};

}  // namespace

TEST_F(ConfiguratorControllerTest, ScanningGivesTheLanguageAndMenuHookLists) {
  Write(release, {"Editor", {"Filename=program", "Menu=MNUMAIN_Extras_Editor"}, {"DE=Editor"}});
  // Filename is given but no such file exists. That is enough to be listed, whereas the next entry
  // has a program file but no Filename line and is ignored.
  Write(release, {"Wiring", {"Filename=missing-for-now"}, {"DE= Verdrahtung ", "EN=Wiring", "FR="}}, false);
  Write(release, {"NoProgram", {"Params=x"}, {"DE=Ohne Programm"}});
  Write(release, {".Hidden", {"Filename=program"}, {"DE=Versteckt"}});
  ASSERT_TRUE(QDir().mkpath(release + "WithoutIni"));
  // The common folder's Editor is hidden by the release's.
  Write(common, {"Editor", {"Filename=program", "Menu=MNU_OTHER"}, {"DE=Anders", "EN=Other editor"}});
  Write(common, {"Extra", {"Filename=program", "Menu=MNU_EXTRA"}, {"EN=Extra"}});

  // One language is added before the scans and one after them; both lists must come out complete.
  c->AddLanguage("de");
  ASSERT_TRUE(c->Init(release));
  // The order of the two scans decides which Editor counts: the first one found keeps the key.
  ASSERT_TRUE(c->Init(common));
  c->AddLanguage("EN");

  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(Lines(c->GetConfiguratorList("DE")), (QStringList{"Editor=Editor", "Verdrahtung=Wiring"}));
  // Editor is absent because the release's version has no English caption. The caption "Other
  // editor" of the hidden common version must not fill the gap.
  EXPECT_EQ(Lines(c->GetConfiguratorList("EN")), (QStringList{"Wiring=Wiring", "Extra=Extra"}));
  // This list maps menu hooks to keys, so Wiring, which has no Menu line, does not appear. An
  // empty language code gives the very same list.
  EXPECT_EQ(Lines(c->GetConfiguratorList("CDMT")),
            (QStringList{"MNUMAIN_Extras_Editor=Editor", "MNU_EXTRA=Extra"}));
  EXPECT_EQ(c->GetConfiguratorList(""), c->GetConfiguratorList("CDMT"));
  EXPECT_EQ(c->GetConfiguratorList("de"), nullptr) << "lists are stored under upper-case codes";
  EXPECT_EQ(c->GetConfiguratorList("FR"), nullptr);
  EXPECT_TRUE(c->GetConfiguratorsExist("DE"));
  EXPECT_FALSE(c->GetConfiguratorsExist("FR"));

  const TConfigurator* editor = c->GetConfigurator("Editor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Folder(), release + "Editor");
  EXPECT_EQ(editor->GetCaptionForLangISO("de"), "Editor");
  EXPECT_EQ(editor->GetCaptionForLangISO("EN"), "");
  EXPECT_EQ(c->GetConfigurator("Wiring")->GetCaptionForLangISO("DE"), "Verdrahtung");
  // The last key differs from "Editor" only in case: keys are compared exactly, unlike the
  // language codes of captions.
  for (const char* key : {"NoProgram", ".Hidden", "WithoutIni", "editor"})
    EXPECT_EQ(c->GetConfigurator(key), nullptr) << key;

  // Missing folders and an empty path scan nothing and do not fail.
  EXPECT_TRUE(c->Init(root + "Missing/"));
  EXPECT_TRUE(c->Init(QString()));
  EXPECT_EQ(c->Count(), 3);
}

// The two switches fall to opposite sides. Trusted needs a clear yes such as 1, -1 or TRUE, so
// "yes" and a missing line mean untrusted; WaitForConfigurator is off only for 0 and false, so
// "abc" and a missing line mean wait. WaitAfterExit drops a minus sign, reads "x" as 0 and is cut
// into steps of 50 ms, rounded up: 120 gives 3 steps, 51 gives 2.
TEST_F(ConfiguratorControllerTest, BooleanAndWaitTexts) {
  struct Case {
    const char* key;
    const char* trusted;
    const char* waitFor;
    const char* waitAfter;
    bool isTrusted;
    bool isWaitFor;
    quint32 waitMs;
    quint32 steps;
  };
  const Case cases[] = {
      {"A", "yes", "abc", "-300", false, true, 300, 6}, {"B", "1", "0", "120", true, false, 120, 3},
      {"C", "TRUE", "false", "x", true, false, 0, 0},   {"D", nullptr, nullptr, nullptr, false, true, 0, 0},
      {"E", "-1", "2", "50", true, true, 50, 1},        {"F", "0", "True", "51", false, true, 51, 2},
  };
  for (const Case& k : cases) {
    QStringList values{"Filename=program"};
    // A null pointer leaves the line out altogether, which is how case D tests the defaults.
    if (k.trusted) values << QStringLiteral("Trusted=") + k.trusted;
    if (k.waitFor) values << QStringLiteral("WaitForConfigurator=") + k.waitFor;
    if (k.waitAfter) values << QStringLiteral("WaitAfterExit=") + k.waitAfter;
    const TConfigurator* conf = Load({k.key, values, {}});
    ASSERT_NE(conf, nullptr) << k.key;
    EXPECT_EQ(conf->Trusted(), k.isTrusted) << k.key;
    EXPECT_EQ(conf->WaitForConfigurator(), k.isWaitFor) << k.key;
    EXPECT_EQ(conf->WaitAfterExit(), k.waitMs) << k.key;
    EXPECT_EQ(conf->WaitAfterExitSteps(), k.steps) << k.key;
  }
}

TEST_F(ConfiguratorControllerTest, SoftwareVariablesAreExpandedAtEveryRead) {
  const TConfigurator* conf = Load({"Editor",
                                    {"Filename= program ", "Params=[*LTEMPPATH*]out.lst \"two words\"",
                                     "TransferFile=[*LTEMPPATH*]out.lst"},
                                    {}});
  ASSERT_NE(conf, nullptr);
  EXPECT_EQ(conf->FileName(), "program");
  // The command line is plain text with the quotes kept, while the parameter list has them
  // resolved.
  EXPECT_EQ(conf->CommandLine(), "program " + ltemp + "out.lst \"two words\"");
  // The folder with a blank stays one argument.
  EXPECT_EQ(conf->ParamList(), (QStringList{ltemp + "out.lst", "two words"}));
  EXPECT_EQ(conf->TransferFilePath(), ltemp + "out.lst");
  EXPECT_TRUE(conf->HasTransferFile());
  // Nothing is loaded again here; the same configurator must give the new folder at the next read.
  ltemp = root + "other/";
  EXPECT_EQ(conf->TransferFile(), root + "other/out.lst");

  const TConfigurator* plain = Load({"Plain", {"Filename=program"}, {}});
  EXPECT_EQ(plain->CommandLine(), "program");
  EXPECT_FALSE(plain->HasTransferFile());
}

// The result depends on what the transfer file holds after the run, so a file left from before
// must be gone when the program starts. In StaleGone the program gets no arguments and writes
// nothing, and "old result" must not pass for its answer. In OwnFolder the relative name is meant
// in the configurator's folder, where the program also runs, so both reach the same file.
TEST_F(ConfiguratorControllerTest, StartReportsTheTransferFile) {
  struct Case {
    const char* key;
    const char* params;
    const char* transferFile;
    bool stale;  // a file left from an earlier run
    TStartConfiguratorResult result;
    QByteArray content;  // of the transfer file afterwards; "-" for none
  };
  const Case cases[] = {
      {"Filled", "[*LTEMPPATH*]out1.lst \"7QX2 214-1KG40-0XB0;2\"", "[*LTEMPPATH*]out1.lst", true,
       scrSucceededTransferFileFilled, "7QX2 214-1KG40-0XB0;2"},
      {"Empty", "[*LTEMPPATH*]out2.lst", "[*LTEMPPATH*]out2.lst", false, scrSucceededTransferFileEmpty, ""},
      {"StaleGone", "", "[*LTEMPPATH*]out3.lst", true, scrSucceededTransferFileEmpty, "-"},
      {"OwnFolder", "result.lst \"1\"", "result.lst", true, scrSucceededTransferFileFilled, "1"},
      {"NoTransfer", "", "", false, scrSucceededTransferFileEmpty, "-"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    const TConfigurator* conf = Load({k.key,
                                      {"Filename=program", "Trusted=1", QStringLiteral("Params=") + k.params,
                                       QStringLiteral("TransferFile=") + k.transferFile},
                                      {}});
    ASSERT_NE(conf, nullptr);
    const QString transfer = conf->TransferFilePath();
    if (k.stale) {
      ASSERT_TRUE(testsupport::writeFile(transfer, "old result"));
    }
    enabled.clear();
    EXPECT_EQ(c->StartConfigurator(k.key), k.result);
    EXPECT_EQ(enabled, (QList<bool>{false, true}));
    // NoTransfer has an empty path, so the existence check applies only where a file was named.
    if (QByteArray(k.content) == "-")
      EXPECT_FALSE(!transfer.isEmpty() && QFileInfo::exists(transfer));
    else
      EXPECT_EQ(testsupport::readFile(transfer), k.content);
  }
  // The program runs in its own folder.
  EXPECT_EQ(testsupport::readFile(release + "Filled/program.log").split('\n').first(),
            (release + "Filled").toUtf8());
}

TEST_F(ConfiguratorControllerTest, WhatIsNotThereIsNotFound) {
  Load({"Gone", {"Filename=program", "Trusted=1"}, {}});
  // Removed after the scan: the configurator is still known, and only the start finds its program
  // missing.
  ASSERT_TRUE(QFile::remove(release + "Gone/program"));
  // The name "." leads to the folder itself, which exists but is no file to run.
  Load({"Folder", {"Filename=.", "Trusted=1"}, {}});
  enabled.clear();
  EXPECT_EQ(c->StartConfigurator("Unknown"), scrItemNotFound);
  EXPECT_EQ(c->StartConfigurator("Gone"), scrItemNotFound);
  EXPECT_EQ(c->StartConfigurator("Folder"), scrItemNotFound);
  EXPECT_TRUE(enabled.isEmpty()) << "no start, no change of the windows";

  // A program that is no program does not start.
  Load({"NoExec", {"Filename=run", "Trusted=1", "WaitForConfigurator=0"}, {}});
  ASSERT_TRUE(testsupport::writeFile(release + "NoExec/run", "not a program\n"));
  // With the execute right set, the file passes as a program and the failure comes from the start
  // itself, hence an execution error and not "not found".
  QFile::setPermissions(release + "NoExec/run", QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(c->StartConfigurator("NoExec"), scrItemExecutionError);
}

TEST_F(ConfiguratorControllerTest, AnUntrustedConfiguratorStartsOnlyWithTheUsersYes) {
  // There is no Trusted line, and that alone makes it untrusted.
  const TConfigurator* conf =
      Load({"Untrusted",
            {"Filename=program", "Params=[*LTEMPPATH*]u.lst x", "TransferFile=[*LTEMPPATH*]u.lst"},
            {}});
  ASSERT_NE(conf, nullptr);
  TLogCapture log;
  QStringList asked;

  // No one to ask: no start.
  EXPECT_EQ(c->StartConfigurator("Untrusted"), scrStartDeclined);
  EXPECT_EQ(Ran("Untrusted"), QStringList{"<did not run>"});

  c->SetOnStartUntrustedConfigurator([&](const QString& pKey) {
    asked << pKey;
    return false;
  });
  enabled.clear();
  EXPECT_EQ(c->StartConfigurator("Untrusted"), scrStartDeclined);
  // The windows are disabled before the question is put, so a refusal has to enable them again
  // just as a finished run does.
  EXPECT_EQ(enabled, (QList<bool>{false, true})) << "the windows are enabled again";
  EXPECT_EQ(Ran("Untrusted"), QStringList{"<did not run>"});
  EXPECT_TRUE(log.Contains("start of an untrusted configurator declined"));

  c->SetOnStartUntrustedConfigurator([&](const QString& pKey) {
    asked << pKey;
    return true;
  });
  EXPECT_EQ(c->StartConfigurator("Untrusted"), scrSucceededTransferFileFilled);
  EXPECT_EQ(Ran("Untrusted"), (QStringList{ltemp + "u.lst", "x"}));
  // Two entries for three starts: the first had no handler to ask, and a yes or no holds for one
  // start only.
  EXPECT_EQ(asked, (QStringList{"Untrusted", "Untrusted"}));
}

TEST_F(ConfiguratorControllerTest, TransferFilesStayInTheConfiguratorsOrATemporaryFolder) {
  ASSERT_TRUE(QDir().mkpath(root + "elsewhere"));
  // The link lies in the temporary folder but leads out of it. A comparison of path texts would
  // accept out/x.lst; only the resolved path shows where the file really is.
  ASSERT_TRUE(QFile::link(root + "elsewhere", ltemp + "out"));
  struct Case {
    const char* key;
    QString transferFile;
    TStartConfiguratorResult result;
  };
  // Climbing goes up from Release/Configurators/Climbing by three levels to the root and so names
  // the same file as Outside.
  const Case cases[] = {
      {"Outside", root + "elsewhere/x.lst", scrItemExecutionError},
      {"Climbing", "../../../elsewhere/x.lst", scrItemExecutionError},
      {"ThroughLink", "[*LTEMPPATH*]out/x.lst", scrItemExecutionError},
      {"SystemTemp", root + "systemp/x.lst", scrSucceededTransferFileFilled},
      {"LocalTemp", "[*LTEMPPATH*]x.lst", scrSucceededTransferFileFilled},
  };
  TLogCapture log;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    const TConfigurator* conf =
        Load({k.key,
              {"Filename=program", "Trusted=1", "Params=\"" + k.transferFile + "\" data",
               "TransferFile=" + k.transferFile},
              {}});
    ASSERT_NE(conf, nullptr);
    // A read-only file in the way is never made writable or deleted outside.
    const QString transfer = conf->TransferFilePath();
    ASSERT_TRUE(testsupport::writeFile(transfer, "keep"));
    QFile::setPermissions(transfer, QFile::ReadOwner);
    enabled.clear();
    EXPECT_EQ(c->StartConfigurator(k.key), k.result);
    // The refusal comes before anything is touched: content and mode 0400 are unchanged, no
    // program ran and the windows were never disabled.
    if (k.result == scrItemExecutionError) {
      EXPECT_EQ(testsupport::readFile(transfer), "keep");
      EXPECT_EQ(testsupport::fileMode(transfer), 0400);
      EXPECT_EQ(Ran(k.key), QStringList{"<did not run>"});
      EXPECT_TRUE(enabled.isEmpty());
    } else {
      // Inside a permitted folder the read-only leftover must not stop the run; its "keep" gives
      // way to the new result.
      EXPECT_EQ(testsupport::readFile(transfer), "data");
    }
    // The first three cases lead to the same file, so the read-only one must be gone before the
    // next case writes its own.
    ASSERT_TRUE(QFile::remove(transfer));
  }
  EXPECT_EQ(log.Count("transfer file outside its folder and the temporary folders"), 3);
}

TEST_F(ConfiguratorControllerTest, AResultLeftThroughALinkDoesNotCount) {
  // The program leaves a link to a file outside instead of a result.
  ASSERT_TRUE(testsupport::writeFile(root + "secret.txt", "not a result"));
  const TConfigurator* conf =
      Load({"Linker", {"Filename=run.sh", "Trusted=1", "TransferFile=[*LTEMPPATH*]link.lst"}, {}});
  ASSERT_NE(conf, nullptr);
  ASSERT_TRUE(testsupport::writeFile(
      release + "Linker/run.sh",
      "#!/bin/sh\nln -s '" + (root + "secret.txt").toUtf8() + "' '" + (ltemp + "link.lst").toUtf8() + "'\n"));
  QFile::setPermissions(release + "Linker/run.sh", QFile::ReadOwner | QFile::ExeOwner);
  // Following the link would find text and report a filled file. The target's content must not
  // count, so the result is empty.
  EXPECT_EQ(c->StartConfigurator("Linker"), scrSucceededTransferFileEmpty);
}
