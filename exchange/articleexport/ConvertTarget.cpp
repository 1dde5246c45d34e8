/*
 * Recognises the members of a Datanorm set in a folder by file name, removes them, and completes
 * target file names. Detection and removal list the folder through the same helper and use the
 * same name tests, so they agree on what belongs to a set. Nothing is kept between calls; each one
 * looks at the disk anew.
 */
#include "exchange/articleexport/ConvertTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/log/LogInfo.h"

namespace {

const QRegularExpression& NumberedName() {
  static const QRegularExpression sName(QStringLiteral("^DATANORM\\.(\\d{3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
  return sName;
}

// The pattern alone would also accept DATANORM.000; the number check turns it away, so 001 is the
// lowest member.
bool IsNumberedSetFile(const QString& pName) {
  const QRegularExpressionMatch lMatch = NumberedName().match(pName);
  return lMatch.hasMatch() && lMatch.captured(1).toInt() >= 1;
}

bool Is(const QString& pName, const char* pWanted) {
  return pName.compare(QLatin1String(pWanted), Qt::CaseInsensitive) == 0;
}

// Hidden and System widen the listing to hidden files and to links whose target is gone, which a
// plain listing leaves out.
QFileInfoList Entries(const QString& pFolder) {
  return QDir(pFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

}  // namespace

bool TConvertTarget::HoldsDatanormData(const QString& pFolder) {
  for (const QFileInfo& lEntry : Entries(pFolder)) {
    const QString lName = lEntry.fileName();
    if (Is(lName, "DATANORM.RAB") || Is(lName, "DATANORM.WRG") || IsNumberedSetFile(lName)) return true;
    // A plain file named D5BILD does not count as set data, and RemoveDatanormSet leaves it alone
    // too.
    if (Is(lName, "D5BILD") && (lEntry.isDir() || lEntry.isSymLink())) return true;
  }
  return false;
}

QString TConvertTarget::DatanormTargetName(const QString& pFolder) {
  return QDir(pFolder).filePath(QStringLiteral("DATANORM.001"));
}

bool TConvertTarget::RemoveFile(const QString& pFile) {
  const QFileInfo lInfo(pFile);
  // exists() follows a link, so a link with a missing target looks absent; the isSymLink test
  // keeps it from being reported as gone.
  if (!lInfo.exists() && !lInfo.isSymLink()) return true;
  if (lInfo.isDir() && !lInfo.isSymLink()) return false;
  if (QFile::remove(pFile)) return true;
  TLogInfo::AddLog(QStringLiteral("Convert: could not remove %1").arg(pFile));
  return false;
}

bool TConvertTarget::RemoveDatanormSet(const QString& pFolder) {
  // All passes walk this one listing, taken before anything is removed.
  const QFileInfoList lEntries = Entries(pFolder);
  for (const QFileInfo& lEntry : lEntries)
    if (IsNumberedSetFile(lEntry.fileName()) && !RemoveFile(lEntry.filePath())) return false;
  // The outer loop fixes the order, .RAB before .WRG; the inner one finds every spelling where
  // file names are case-sensitive.
  for (const char* lName : {"DATANORM.RAB", "DATANORM.WRG"})
    for (const QFileInfo& lEntry : lEntries)
      if (Is(lEntry.fileName(), lName) && !RemoveFile(lEntry.filePath())) return false;
  // isSymLink is asked before isDir, because isDir is also true for a link to a folder.
  for (const QFileInfo& lEntry : lEntries) {
    if (!Is(lEntry.fileName(), "D5BILD")) continue;
    // A link is removed as a file: what it points to is not ours.
    if (lEntry.isSymLink()) {
      if (!RemoveFile(lEntry.filePath())) return false;
    } else if (lEntry.isDir()) {
      if (!QDir(lEntry.filePath()).removeRecursively()) {
        TLogInfo::AddLog(QStringLiteral("Convert: could not remove %1").arg(lEntry.filePath()));
        return false;
      }
    }
  }
  return true;
}

// "prices" with "xlsx" becomes "prices.xlsx"; an empty name stays empty, so it still reads as no
// target chosen.
QString TConvertTarget::WithDefaultExtension(const QString& pName, const QString& pDefaultExtension) {
  if (pName.isEmpty() || !QFileInfo(pName).suffix().isEmpty() || pDefaultExtension.isEmpty()) return pName;
  return pName + QLatin1Char('.') + pDefaultExtension;
}

// A mask without a dot gives an empty extension, for which WithDefaultExtension leaves the name
// unchanged.
QString TConvertTarget::MaskExtension(const QString& pMask) {
  const QString lFirst = pMask.split(QLatin1Char(';')).value(0).trimmed();
  const int lDot = lFirst.lastIndexOf(QLatin1Char('.'));
  return lDot < 0 ? QString() : lFirst.mid(lDot + 1);
}
