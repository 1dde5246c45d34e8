#pragma once
// The update history of the demo installation and the updates waiting in
// its update storage, as the update check and the patcher read them:
//
//   Program/History/                 software TQ55 1.0 (the installation)
//   Data/KV2501/History/             data 1.1 and the sub-releases PREISE
//                                    1.05 and BILDER 1.02
//   Data/KV2501/Version.info         1.000 and 1.100, as the patcher writes it
//   Data/Conf/GEARSEL/               the gear selector configurator 1.0
//   Users/AllUsers/Updates/Program/  software 1.1, copied file by file
//   Users/AllUsers/Updates/Data/KV2501/  data 1.2, a delta needing 1.1: a
//                                    difference database of Articles.mdb
//   Users/AllUsers/Updates/Conf/GEARSEL/ configurator 2.0, replacing its folder
//   Users/AllUsers/Updates/UpdatesV3.XML the update list with each archive's SHA-256
//   Users/Personal/<login>/CheckedPackages.lst the three archives, checked,
//                                    as the update tool records them
//
// Every description has a German, an English and an "XX" text (for every
// other language). The archives hold their description under "History\",
// a "Checksum.dat" and the files they install.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TDemoContext;

// The software type of the demo's program and its configurator.
inline constexpr char kDemoSoftwareType[] = "TQ55";
inline constexpr char kDemoConfigurator[] = "GEARSEL";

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
