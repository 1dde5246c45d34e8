#include "demo/DemoUpdates.h"

#include <QCryptographicHash>
#include <utility>
#include <vector>

#include "demo/DemoArchives.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"

namespace {

using TEntries = std::vector<std::pair<QString, QByteArray>>;

const QString kRelease = QString::fromLatin1(kDemoRelease);
const QString kSoftware = QString::fromLatin1(kDemoSoftwareType);

// The name of a description: release, sub-release and version.
QString iniName(const TDemoUpdate& pUpdate) {
  QString tName = pUpdate.release.isEmpty() ? kSoftware : pUpdate.release;
  if (!pUpdate.subRelease.isEmpty()) tName += QLatin1Char('_') + pUpdate.subRelease;
  return tName + QLatin1Char('_') + pUpdate.number + QStringLiteral(".INI");
}

// The installed descriptions.
std::vector<std::pair<QString, TDemoUpdate>> installedUpdates(const TDemoLayout& pLayout) {
  return {
      {pLayout.programDir,
       {"SOFTWARE",
        "INSTALLATION",
        kSoftware,
        "",
        "1.0000",
        {},
        QStringLiteral("Erstinstallation des Programms"),
        QStringLiteral("First installation of the program"),
        QStringLiteral("Program 1.0")}},
      {pLayout.releaseDir,
       {"DATA",
        "",
        kRelease,
        "",
        "1.1000",
        {QStringLiteral("DATA,%1,1.0").arg(kRelease)},
        QStringLiteral("Katalogdaten März: neue Drehstrommotoren und Getriebe"),
        QStringLiteral("Catalogue data March: new three-phase motors and gearboxes"),
        QStringLiteral("Catalogue data 1.1")}},
      {pLayout.releaseDir,
       {"DATA",
        "",
        kRelease,
        "PREISE",
        "1.0500",
        {},
        QStringLiteral("Preisänderungen zum 1. März"),
        QStringLiteral("Price changes as of 1 March"),
        QStringLiteral("Prices 1.05")}},
      {pLayout.releaseDir,
       {"DATA",
        "",
        kRelease,
        "BILDER",
        "1.0200",
        {},
        QStringLiteral("Neue Produktbilder für Schütze und Überlastrelais"),
        QStringLiteral("New product pictures of contactors and overload relays"),
        QStringLiteral("Pictures 1.02")}},
  };
}

// An archive's entries: the description, the files it installs and a
// checksum list of those files ("sha256  name", one per line).
TEntries archiveEntries(const TDemoUpdate& pUpdate, const TEntries& pFiles) {
  TEntries tEntries = {{QStringLiteral("History/") + iniName(pUpdate), DemoUpdateIni(pUpdate)}};
  QByteArray tChecksums;
  for (const auto& [tName, tBytes] : pFiles) {
    tEntries.push_back({tName, tBytes});
    tChecksums +=
        QCryptographicHash::hash(tBytes, QCryptographicHash::Sha256).toHex() + "  " + tName.toUtf8() + "\r\n";
  }
  tEntries.push_back({QStringLiteral("Checksum.dat"), tChecksums});
  return tEntries;
}

}  // namespace

QByteArray DemoUpdateIni(const TDemoUpdate& pUpdate) {
  TDemoIni tIni;
  tIni.set({{"VERSION/TYPE", pUpdate.type},
            {"VERSION/SUBTYPE", pUpdate.subType},
            {"VERSION/RELEASE", pUpdate.release},
            {"VERSION/SUBRELEASE", pUpdate.subRelease},
            {"VERSION/NUMBER", pUpdate.number}});
  for (qsizetype i = 0; i < pUpdate.prerequisites.size(); ++i)
    tIni.set(QStringLiteral("PREREQUISITE/NUMBER%1").arg(i + 1), pUpdate.prerequisites[i]);
  tIni.set(
      {{"INFO/TEXTDE", pUpdate.textDE}, {"INFO/TEXTEN", pUpdate.textEN}, {"INFO/TEXTXX", pUpdate.textXX}});
  return tIni.bytes();
}

bool DemoWriteUpdates(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  for (const auto& [tFolder, tUpdate] : installedUpdates(tL)) {
    if (!pCtx.writeFile(tFolder + QStringLiteral("/History/") + iniName(tUpdate), DemoUpdateIni(tUpdate)))
      return false;
  }
  // The patcher starts the file with a line break and adds one line per version.
  if (!pCtx.writeFile(tL.release(QStringLiteral("Version.info")), QByteArrayLiteral("\r\n1.000\r\n1.100")))
    return false;

  const QString tStorage = tL.allUsersDir + QStringLiteral("/Updates/");
  const TDemoUpdate tSoftware{"SOFTWARE",
                              "",
                              kSoftware,
                              "",
                              "1.1000",
                              {},
                              QStringLiteral("Programmversion 1.1 mit schnellerer Suche"),
                              QStringLiteral("Program version 1.1 with a faster search"),
                              QStringLiteral("Program 1.1")};
  const TDemoUpdate tDelta{"DATA",
                           "",
                           kRelease,
                           "",
                           "1.2000",
                           {QStringLiteral("DATA,%1,1.1").arg(kRelease)},
                           QStringLiteral("Katalogdaten April (Änderungen gegenüber 1.1)"),
                           QStringLiteral("Catalogue data April (changes since 1.1)"),
                           QStringLiteral("Catalogue data 1.2")};
  return DemoWriteZip(
             pCtx, tStorage + QStringLiteral("Program/") + iniName(tSoftware).replace(".INI", ".ZIP"),
             archiveEntries(tSoftware, {{QStringLiteral("Common/Texts/ReleaseNotes_1.1.txt"),
                                         DemoAnsi(QStringLiteral("Lumora 1.1: schnellere Suche.\r\n"))}})) &&
         DemoWriteZip(
             pCtx,
             tStorage + QStringLiteral("Data/") + kRelease + QLatin1Char('/') +
                 iniName(tDelta).replace(".INI", ".ZIP"),
             archiveEntries(tDelta, {{QStringLiteral("Common/Texts/Changes_1.2.txt"),
                                      DemoAnsi(QStringLiteral("Geänderte Artikel seit 1.1.\r\n"))}}));
}
