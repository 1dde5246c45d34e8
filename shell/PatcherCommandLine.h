#pragma once
// The command line Lumora and Tidewell start Menderby with: one argument
// per switch (no shell splits or unquotes them), in the order Menderby's
// callers have always written them:
//   /StartPatcherBailiff /Caller:<program> /Path:<program folder>/
//   /Release:<release> /LAISO:<language> [/ROLLBACK /RBPath:<marker>]
//   [/AlternateUpdatesPath:<folder>] /DeleteUpdatesAfterInstall:<value> [/DEBUG]
#include <QString>
#include <QStringList>

struct TPatcherStart {
  QString vCaller;       // the calling program, started again after a rollback
  QString vProgramPath;  // the program folder
  QString vRelease;
  QString vLangISO;
  QString vRollbackMarker;        // a "History/*.RUNNING" file: a rollback run
  QString vAlternateUpdatesPath;  // empty: the all-users update storage
  QString vDeleteUpdatesAfterInstall = QStringLiteral("0");
  bool vDebug = false;
};

QStringList PatcherArguments(const TPatcherStart& pStart);
