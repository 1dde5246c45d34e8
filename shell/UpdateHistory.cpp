/*
 * Turns the installed list into a tree of rows, then into tab-separated text and a saved file.
 * BuildUpdateHistoryRows makes one pass and compares each entry with the one before, so it relies
 * on the list being sorted by type and, within a type, by sub-release or release. The text
 * functions depend only on the finished rows.
 */
#include "shell/UpdateHistory.h"

#include <QSaveFile>

#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/ValueConversion.h"

namespace {

TUpdateHistoryRow GroupRow(const QString& pCaption) {
  TUpdateHistoryRow lRow;
  lRow.vGroup = true;
  lRow.vCategory = pCaption;
  return lRow;
}

// Writes a row before its children; depth is not marked in the text.
void AppendText(const TUpdateHistoryRows& pRows, QString& pText) {
  for (const TUpdateHistoryRow& lRow : pRows) {
    pText += lRow.vCategory + QLatin1Char('\t') + lRow.vVersion + QLatin1Char('\t') + lRow.vDescription +
             QStringLiteral("\r\n");
    AppendText(lRow.vChildren, pText);
  }
}

}  // namespace

QString UpdateHistoryVersionText(TUpdateVersion pVersion) {
  // The sign is written separately because the whole part of a small negative version is 0: -500
  // becomes "-0" and "0500", where plain division would lose the minus.
  const TUpdateVersion lAbs = pVersion < 0 ? -pVersion : pVersion;
  return (pVersion < 0 ? QStringLiteral("-") : QString()) + QString::number(lAbs / kUpdateVersionScale) +
         FormatSettings().DecimalSeparator +
         QStringLiteral("%1").arg(lAbs % kUpdateVersionScale, 4, 10, QLatin1Char('0'));
}

TUpdateHistoryRows BuildUpdateHistoryRows(const tInstalledUpdateList& pList, const QString& pLangISO,
                                          const TUpdateHistoryCaptions& pCaptions) {
  TUpdateHistoryRows lRows;
  const tUpdateInfo* lPrevious = nullptr;  // the entry before, of the same group
  qsizetype lSubRow = -1;                  // the open sub-release or configurator row
  bool lInGroup = false;
  for (int i = 0; i < pList.Count(); ++i) {
    const tUpdateInfo* lEntry = pList[i];
    if (!lEntry) continue;
    const quint8 lType = lEntry->UpdateType();
    // Only neighbours are compared, so a type that comes back after another one opens a second
    // group with the same caption.
    if (!lPrevious || lPrevious->UpdateType() != lType) {
      lPrevious = nullptr;
      lSubRow = -1;
      lInGroup = true;
      if (lType == utSoftware)
        lRows.push_back(GroupRow(pCaptions.vSoftware));
      else if (lType == utData)
        lRows.push_back(GroupRow(pCaptions.vData));
      else if (lType == utConfigurator)
        lRows.push_back(GroupRow(pCaptions.vConfigurators));
      else
        lInGroup = false;
    }
    if (!lInGroup) {
      // Remembering the skipped entry keeps the next one of the same type from counting as a new
      // type.
      lPrevious = lEntry;
      continue;
    }

    // Taken anew for each entry, since adding a group to lRows can move the earlier rows.
    TUpdateHistoryRow& lGroup = lRows.back();
    std::vector<TUpdateHistoryRow>* lParent = &lGroup.vChildren;
    if (lType == utData || lType == utConfigurator) {
      const bool lBySub = lType == utData;
      const QString& lKey = lBySub ? lEntry->UpdateSubRelease() : lEntry->UpdateRelease();
      if (lBySub && lKey.isEmpty()) {
        // A data entry without sub-release hangs directly below the group and closes the open row,
        // so a later sub-release starts a row of its own.
        lSubRow = -1;
      } else {
        const bool lSame = lPrevious && lSubRow >= 0 &&
                           (lBySub ? lPrevious->UpdateSubRelease() : lPrevious->UpdateRelease())
                                   .compare(lKey, Qt::CaseInsensitive) == 0;
        if (!lSame) {
          lGroup.vChildren.push_back(GroupRow(lKey));
          lSubRow = qsizetype(lGroup.vChildren.size()) - 1;
        }
        // The row is kept as an index because push_back on the children may move them and leave a
        // pointer dangling.
        lParent = &lGroup.vChildren[size_t(lSubRow)].vChildren;
      }
    }

    TUpdateHistoryRow lVersion;
    lVersion.vVersion = UpdateHistoryVersionText(lEntry->UpdateVersion());
    lVersion.vDescription = lEntry->GetText(pLangISO);
    lParent->push_back(std::move(lVersion));
    lPrevious = lEntry;
  }
  return lRows;
}

QString UpdateHistoryText(const TUpdateHistoryRows& pRows) {
  QString lText;
  AppendText(pRows, lText);
  return lText;
}

bool SaveUpdateHistoryText(const TUpdateHistoryRows& pRows, const QString& pFileName) {
  QSaveFile lFile(pFileName);
  const QByteArray lBytes = Codepage::EncodeWindows1252(UpdateHistoryText(pRows));
  // QSaveFile writes to a temporary file and replaces the target in commit, so a failed open or
  // short write leaves the old file as it was.
  const bool lOK = lFile.open(QIODevice::WriteOnly) && lFile.write(lBytes) == lBytes.size() && lFile.commit();
  if (!lOK)
    TLogInfo::AddLog(QStringLiteral("Version history\tsave failed\t") + pFileName + QLatin1Char('\t') +
                     lFile.errorString());
  return lOK;
}
