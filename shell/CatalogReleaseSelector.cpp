/*
 * Finds the catalogue releases below a data folder and settles which one is used. Select has
 * BuildReleaseList collect "version=title" lines, splits them again and calls the chooser only
 * when there is more than one. BuildUpdateReleaseList goes its own way: it looks for a "DB" folder
 * instead of a "Version.ini". Both list builders append to the caller's list without clearing it.
 */
#include "shell/CatalogReleaseSelector.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/log/LogInfo.h"
#include "foundation/text/IniFile.h"
#include "foundation/values/FileNameResolver.h"

QString TLMRCatalogReleaseSelector::Text(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return vLangController ? vLangController(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}

bool TLMRCatalogReleaseSelector::BuildReleaseList(const QString& pDataPath, QStringList& pList) const {
  const QString lLog = QStringLiteral("Build Release List\t");
  TLogInfo::AddLog(lLog + QStringLiteral("Start"));
  const QDir lData(pDataPath);
  const QStringList lNames =
      pDataPath.isEmpty()
          ? QStringList()
          : lData.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name);
  for (const QString& lName : lNames) {
    if (lName.startsWith(QLatin1Char('.'))) continue;
    TLogInfo::AddLog(lLog + QStringLiteral("SubPath found\t") + lName);
    const QString lIni =
        ResolveFileNoCase(lData.filePath(lName) + QLatin1Char('/'), QStringLiteral("Version.ini"));
    if (lIni.isEmpty()) continue;
    const TIniFile lFile(lIni);
    const QString lVersion = lFile.ReadString(QStringLiteral("Global"), QStringLiteral("Version"), QString());
    if (lVersion.isEmpty()) continue;
    TLogInfo::AddLog(lLog + QStringLiteral("SubPath OK\t") + lName);
    pList << lVersion + QLatin1Char('=') +
                 lFile.ReadString(QStringLiteral("Global"), QStringLiteral("Name"), QString());
  }
  TLogInfo::AddLog(lLog + QStringLiteral("End"));
  // Judged by the raw entries, not by the releases found: a folder holding only unsuitable entries
  // gives true and an empty list, which Select passes on as true.
  return !lNames.isEmpty();
}

bool TLMRCatalogReleaseSelector::Select(const QString& pDataPath, QString& pVersion, QString& pTitle) const {
  QStringList lList;
  if (!BuildReleaseList(pDataPath, lList)) return false;
  if (lList.isEmpty()) return true;
  const auto lVersionOf = [&](int i) { return lList[i].section(QLatin1Char('='), 0, 0); };
  // The title is everything behind the first "=", so it may contain more of them: "7=A=B" gives
  // version "7" and title "A=B".
  const auto lTitleOf = [&](int i) { return lList[i].section(QLatin1Char('='), 1); };
  int lChosen = 0;
  if (lList.size() > 1) {
    QStringList lTitles;
    int lPreset = -1;
    for (int i = 0; i < lList.size(); ++i) {
      lTitles << lTitleOf(i);
      // When several folders carry the same version, the first in name order is preselected.
      if (lPreset < 0 && lVersionOf(i) == pVersion) lPreset = i;
    }
    // Without a chooser the choice counts as cancelled, because nobody can decide between several
    // releases.
    lChosen = FChooser ? FChooser(lTitles, lPreset, Text("IDCAT_SelectRelease", "Katalogauswahl"),
                                  Text("IDBUTTON_OK", "OK"), Text("IDBUTTON_CANCEL", "Abbrechen"))
                       : -1;
    if (lChosen < 0 || lChosen >= lList.size()) {
      pVersion.clear();
      return false;
    }
  }
  pVersion = lVersionOf(lChosen);
  pTitle = lTitleOf(lChosen);
  return true;
}

bool TLMRCatalogReleaseSelector::BuildUpdateReleaseList(const QString& pDataPath, QStringList& pList) const {
  const QDir lData(pDataPath);
  if (pDataPath.isEmpty() || !lData.exists()) return false;
  QStringList lLines;
  for (const QString& lName : lData.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsPlainName(lName) || lName.compare(QStringLiteral("Conf"), Qt::CaseInsensitive) == 0) continue;
    if (!QFileInfo(lData.filePath(lName) + QStringLiteral("/DB")).isDir()) continue;
    // The release is upper-cased while the display name keeps the folder's spelling: "Rel7" gives
    // "REL7=Rel7".
    lLines << lName.toUpper() + QLatin1Char('=') + lName;
  }
  pList << lLines;
  return true;
}
