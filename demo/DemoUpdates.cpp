/*
 * Fills the demo installation's update history and builds the archives that wait in its update
 * storage. DemoWriteUpdates writes the descriptions of what is installed, then the configurator's
 * files, then zips three packages. Each finished archive is read back from disk, and its SHA-256
 * goes both into the update list and into the list of checked packages, so the two agree. The
 * difference database is made from the release's article database, which therefore has to exist
 * before DemoWriteUpdates is called.
 */
#include "demo/DemoUpdates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "demo/DemoArchives.h"
#include "demo/DemoDiffDatabases.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"
#include "foundation/settings/LMRPathController.h"
#include "update-tools/CheckedPackages.h"

namespace {

using TEntries = std::vector<std::pair<QString, QByteArray>>;

// QString copies of the constexpr names, so that they can be concatenated directly. They are built
// during static initialisation, so static objects in other source files must not call into this
// one before main.
const QString kRelease = QString::fromLatin1(kDemoRelease);
const QString kSoftware = QString::fromLatin1(kDemoSoftwareType);
const QString kConfigurator = QString::fromLatin1(kDemoConfigurator);

// The name of a description: release, sub-release and version.
QString iniName(const TDemoUpdate& pUpdate) {
  // An empty release falls back to the software type, so a name does not begin with an underscore.
  QString tName = pUpdate.release.isEmpty() ? kSoftware : pUpdate.release;
  // Release KV2501, sub-release PREISE and number 1.0500 give KV2501_PREISE_1.0500.INI. Without a
  // sub-release the part and its underscore are left out: KV2501_1.1000.INI.
  if (!pUpdate.subRelease.isEmpty()) tName += QLatin1Char('_') + pUpdate.subRelease;
  return tName + QLatin1Char('_') + pUpdate.number + QStringLiteral(".INI");
}

// The installed descriptions.
std::vector<std::pair<QString, TDemoUpdate>> installedUpdates(const TDemoLayout& pLayout) {
  // Each description is paired with the base folder whose History subfolder receives it. Three of
  // them share the release's folder and stay apart only because sub-release and number are part of
  // the file name.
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
  // The description has the same bytes as one written to a History folder on disk, because both
  // come from DemoUpdateIni.
  TEntries tEntries = {{QStringLiteral("History/") + iniName(pUpdate), DemoUpdateIni(pUpdate)}};
  QByteArray tChecksums;
  // Only the installed files are hashed; the description and Checksum.dat itself do not appear in
  // the checksum list. With no files, Checksum.dat is still added, but empty.
  for (const auto& [tName, tBytes] : pFiles) {
    tEntries.push_back({tName, tBytes});
    tChecksums +=
        QCryptographicHash::hash(tBytes, QCryptographicHash::Sha256).toHex() + "  " + tName.toUtf8() + "\r\n";
  }
  tEntries.push_back({QStringLiteral("Checksum.dat"), tChecksums});
  return tEntries;
}

}  // namespace

// Turns a description into INI bytes, for the History folders and for the archives alike. Keys are
// given as section/key, so VERSION/TYPE is the key TYPE in the section VERSION. Empty fields are
// passed on like filled ones.
QByteArray DemoUpdateIni(const TDemoUpdate& pUpdate) {
  TDemoIni tIni;
  tIni.set({{"VERSION/TYPE", pUpdate.type},
            {"VERSION/SUBTYPE", pUpdate.subType},
            {"VERSION/RELEASE", pUpdate.release},
            {"VERSION/SUBRELEASE", pUpdate.subRelease},
            {"VERSION/NUMBER", pUpdate.number}});
  // Prerequisites are numbered from 1: the first list element becomes NUMBER1. An empty list sets
  // no PREREQUISITE key.
  for (qsizetype i = 0; i < pUpdate.prerequisites.size(); ++i)
    tIni.set(QStringLiteral("PREREQUISITE/NUMBER%1").arg(i + 1), pUpdate.prerequisites[i]);
  tIni.set(
      {{"INFO/TEXTDE", pUpdate.textDE}, {"INFO/TEXTEN", pUpdate.textEN}, {"INFO/TEXTXX", pUpdate.textXX}});
  return tIni.bytes();
}

namespace {

// A waiting archive, its place in the update list and its address there.
struct TDemoPackage {
  TDemoUpdate update;
  // Must end with a slash, because the file name is appended directly, both for the path on disk
  // and for the address in the list.
  QString folder;   // below the update storage
  // Serves as the XML element name and also decides which version attribute an entry gets.
  QString section;  // of the update list
  QString kind;     // "F" copy, "D" difference databases, "R" replace
  TEntries files;
  // The archive is named like the description inside it: KV2501_1.2000.INI gives
  // KV2501_1.2000.ZIP.
  QString fileName() const { return iniName(update).replace(QStringLiteral(".INI"), QStringLiteral(".ZIP")); }
};

// Gives 64 lower-case hex digits, the form used for the digest in both lists.
QByteArray sha256(const QByteArray& pBytes) {
  return QCryptographicHash::hash(pBytes, QCryptographicHash::Sha256).toHex();
}

// The gear selector's files in a version.
TEntries configuratorFiles(const QString& pVersion) {
  // The names are relative, so the same set serves the installed folder and the archive. The
  // second ratio depends on the version's first character: 1.0 gets 7,10 and 2.0 gets 7,25, so the
  // replacement changes content as well as version texts.
  return {
      {QStringLiteral("GearSel.ini"),
       DemoAnsi(QStringLiteral("[GearSel]\r\nVersion=%1\r\nUnits=mm\r\n").arg(pVersion))},
      {QStringLiteral("Data/Ratios.csv"),
       DemoAnsi(QStringLiteral("Stufe;Übersetzung\r\n1;3,55\r\n2;%1\r\n")
                    .arg(pVersion.startsWith(QLatin1Char('1')) ? QStringLiteral("7,10")
                                                               : QStringLiteral("7,25")))},
      {QStringLiteral("Texts/GearSel_DE.txt"),
       DemoAnsi(QStringLiteral("Getriebeauswahl %1: Übersetzungen für Stirnradgetriebe.\r\n").arg(pVersion))},
      {QStringLiteral("Texts/GearSel_EN.txt"),
       DemoAnsi(QStringLiteral("Gear selector %1: ratios of helical gearboxes.\r\n").arg(pVersion))}};
}

// The difference database of the data update, made from the release's
// Articles.mdb as the update server would have made it.
bool articlesDiff(TDemoContext& pCtx, QByteArray& pBytes) {
  // The folder is deleted with this object, so the database has to be read into memory before
  // returning. The file object is declared later and is therefore closed first.
  QTemporaryDir tDir;
  const QString tDiff = tDir.path() + QStringLiteral("/DIFF.Articles.mdb");
  QString tError;
  if (!tDir.isValid() || !DemoWriteArticlesDiff(pCtx.layout.releaseDB(QString::fromLatin1(kDemoArticlesDB)),
                                                tDiff, TDemoDiffOptions(), &tError))
    return pCtx.fail(QStringLiteral("Cannot write the difference database: %1").arg(tError));
  QFile tFile(tDiff);
  if (!tFile.open(QIODevice::ReadOnly)) return pCtx.fail(QStringLiteral("Cannot read %1").arg(tDiff));
  pBytes = tFile.readAll();
  return true;
}

void addListEntry(pugi::xml_node pSection, const TDemoPackage& pPackage, const QByteArray& pDigest) {
  pugi::xml_node tEntry = pSection.append_child("entry");
  tEntry.append_attribute("type") = pPackage.kind.toUtf8().constData();
  tEntry.append_attribute("release") = pPackage.update.release.toUtf8().constData();
  // The data section calls its version catalogversion; software and configurator entries use
  // version.
  tEntry.append_attribute(pPackage.section == QLatin1String("data") ? "catalogversion" : "version") =
      pPackage.update.number.toUtf8().constData();
  tEntry.append_attribute("digest") = pDigest.constData();
  // Below /updates/ the address repeats the archive's path in the update storage, so a change to
  // folder moves both together.
  const QString tURL = QString::fromLatin1(kDemoSecureServiceBase) + QStringLiteral("/updates/") +
                       pPackage.folder + pPackage.fileName();
  tEntry.append_child("path").text().set(tURL.toUtf8().constData());
}

}  // namespace

// Stops at the first step that fails and returns false; files written up to then are not removed
// here.
bool DemoWriteUpdates(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  for (const auto& [tFolder, tUpdate] : installedUpdates(tL)) {
    if (!pCtx.writeFile(tFolder + QStringLiteral("/History/") + iniName(tUpdate), DemoUpdateIni(tUpdate)))
      return false;
  }
  // The patcher starts the file with a line break and adds one line per version.
  if (!pCtx.writeFile(tL.release(QStringLiteral("Version.info")), QByteArrayLiteral("\r\n1.000\r\n1.100")))
    return false;
  // Ends with a slash so that relative names such as Data/Ratios.csv can be appended.
  const QString tConfFolder = tL.dataDir + QStringLiteral("/Conf/") + kConfigurator + QLatin1Char('/');
  for (const auto& [tName, tBytes] : configuratorFiles(QStringLiteral("1.0")))
    if (!pCtx.writeFile(tConfFolder + tName, tBytes)) return false;
  if (!pCtx.writeFile(tConfFolder + QStringLiteral("Version.info"), QByteArrayLiteral("\r\n1.000")))
    return false;

  // Made before the package list, which takes a copy of these bytes for the data package.
  QByteArray tDiff;
  if (!articlesDiff(pCtx, tDiff)) return false;
  // The order matters: the configurator has to stay third, because index 2 is used below to add
  // its Version.info.
  std::vector<TDemoPackage> tPackages = {
      {{"SOFTWARE",
        "",
        kSoftware,
        "",
        "1.1000",
        {},
        QStringLiteral("Programmversion 1.1 mit schnellerer Suche"),
        QStringLiteral("Program version 1.1 with a faster search"),
        QStringLiteral("Program 1.1")},
       QStringLiteral("Program/"),
       QStringLiteral("software"),
       QStringLiteral("F"),
       {{QStringLiteral("Common/Texts/ReleaseNotes_1.1.txt"),
         DemoAnsi(QStringLiteral("Lumora 1.1: schnellere Suche.\r\n"))}}},
      {{"DATA",
        "DIFFDB",
        kRelease,
        "",
        "1.2000",
        {QStringLiteral("DATA,%1,1.1").arg(kRelease)},
        QStringLiteral("Katalogdaten April (Änderungen gegenüber 1.1)"),
        QStringLiteral("Catalogue data April (changes since 1.1)"),
        QStringLiteral("Catalogue data 1.2")},
       QStringLiteral("Data/") + kRelease + QLatin1Char('/'),
       QStringLiteral("data"),
       QStringLiteral("D"),
       {{QStringLiteral("DIFF.") + QString::fromLatin1(kDemoArticlesDB), tDiff}}},
      {{"CONF",
        "REPLACE",
        kConfigurator,
        "",
        "2.0000",
        {},
        QStringLiteral("Getriebeauswahl 2.0 mit neuen Übersetzungen"),
        QStringLiteral("Gear selector 2.0 with new ratios"),
        QStringLiteral("Gear selector 2.0")},
       QStringLiteral("Conf/") + kConfigurator + QLatin1Char('/'),
       QStringLiteral("configurator"),
       QStringLiteral("R"),
       configuratorFiles(QStringLiteral("2.0"))},
  };
  // The replacing package brings the versions it builds on; the patcher adds its own.
  tPackages[2].files.push_back({QStringLiteral("Version.info"), QByteArrayLiteral("\r\n1.000")});

  const QString tStorage = tL.allUsersDir + QStringLiteral("/Updates/");
  pugi::xml_document tList;
  pugi::xml_node tRoot = tList.append_child("updates");
  TCheckedPackageList tChecked;
  for (const TDemoPackage& tPackage : tPackages) {
    const QString tPath = tStorage + tPackage.folder + tPackage.fileName();
    if (!DemoWriteZip(pCtx, tPath, archiveEntries(tPackage.update, tPackage.files))) return false;
    // The digest has to cover the archive exactly as it lies on disk, so the finished file is read
    // back.
    QFile tFile(tPath);
    if (!tFile.open(QIODevice::ReadOnly)) return pCtx.fail(QStringLiteral("Cannot read %1").arg(tPath));
    const QByteArray tBytes = tFile.readAll();
    // Packages with the same section would share one element. Here the three sections differ, so
    // each pass creates its own, in package order.
    pugi::xml_node tSection = tRoot.child(tPackage.section.toUtf8().constData());
    if (!tSection) tSection = tRoot.append_child(tPackage.section.toUtf8().constData());
    addListEntry(tSection, tPackage, sha256(tBytes));
    // Same bytes and digest as the list entry, plus the size. An archive rebuilt later would match
    // neither list until both are rewritten.
    tChecked.Add({sha256(tBytes), tBytes.size(), tPackage.fileName()});
  }
  // Written after the loop, so the list appears only once every archive it names has been written.
  if (!pCtx.writeXml(tStorage + QStringLiteral("UpdatesV3.XML"), tList)) return false;
  // The user's own folder, as the programs name it for the user running them.
  const QString tUser = tL.usersDir + QLatin1Char('/') + TLMRSpecialFolders::FromSystem().vUserName;
  // The folder has to exist before the list of checked packages is saved into it.
  if (!pCtx.makeDir(tUser)) return false;
  if (!tChecked.Save(tUser + QStringLiteral("/CheckedPackages.lst")))
    return pCtx.fail(QStringLiteral("Cannot write the checked packages of %1").arg(tUser));
  return true;
}
