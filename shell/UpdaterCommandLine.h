#pragma once
// The command line Lumora starts Tidewell with, one argument per switch:
//   /LAISO:<language> /RELEASE:<release> [/PL:<proxy login>] [/DEBUG] [/XML:<saved list>]
// The proxy password never joins it: with /PL: it goes to the tool's
// standard input as one UTF-8 line.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TUpdaterStart {
  QString vLangISO;
  QString vRelease;
  QString vProxyLogin;  // empty: the proxy needs no login or none was given
  QString vProxyPassword;
  bool vDebug = false;
  QString vListPath;  // the saved update list; empty: none
};

QStringList UpdaterArguments(const TUpdaterStart& pStart);
// The line for the tool's standard input; empty without /PL:.
QByteArray UpdaterInput(const TUpdaterStart& pStart);
