#pragma once
// The update history of the demo installation and the updates waiting in
// its update storage, as the update check reads them:
//
//   Program/History/                 software TQ55 1.0 (the installation)
//   Data/KV2501/History/             data 1.1 and the sub-releases PREISE
//                                    1.05 and BILDER 1.02
//   Data/KV2501/Version.info         1.000 and 1.100, as the patcher writes it
//   Users/AllUsers/Updates/Program/  software 1.1
//   Users/AllUsers/Updates/Data/KV2501/  data 1.2, a delta needing 1.1
//
// Every description has a German, an English and an "XX" text (for every
// other language). The archives hold their description under "History\",
// a "Checksum.dat" and the files they install.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TDemoContext;

// The software type of the demo's program.
inline constexpr char kDemoSoftwareType[] = "TQ55";

struct TDemoUpdate {
  QString type;  // "SOFTWARE", "DATA", "CONF"
  QString subType;
  QString release;
  QString subRelease;
  QString number;
  QStringList prerequisites;  // "type,release[,sub-release],version"
  QString textDE;
  QString textEN;
  QString textXX;
};

// The description as an update INI (Windows-1252, CR LF).
QByteArray DemoUpdateIni(const TDemoUpdate& pUpdate);

bool DemoWriteUpdates(TDemoContext& pCtx);
