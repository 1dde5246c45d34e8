/*
 * Loads the options of one configurable base number from database tables into a tOptionKeyList.
 * GetABXDataset fetches the number's row, whose "AB" columns tell which positions have options;
 * LoadOptionList turns each usable column into a position list, and LoadPosition fills that list
 * from the option tables. LIKE conditions narrow the rows first, then a scratch element checks
 * each row in full. A failed load leaves the target empty, so there are no half-filled lists,
 * while a repeated call for the same number keeps its lists. LoadShortdataKey is a separate lookup
 * of one short data key. The catalogue loader supplies its own table names, field names and
 * element class.
 */
#include "articles/XDSOptionKeyListLoader.h"

#include <QElapsedTimer>

#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// The column read as the option's value, under this one name for the flat and the catalogue tables
// alike.
const QString kAERKYField = QStringLiteral("ZDXG_AERKY");
const QString kLoadLog = QStringLiteral("XDS Load Options list");
constexpr QChar kLikeEscape = QLatin1Char('\\');
// Both bounds are included. A column whose compare length lies outside them is skipped and does
// not fail the load.
constexpr int kMinCompareLength = 2;
constexpr int kMaxCompareLength = 19;

void LogLoad(const QString& pText) { TLogInfo::AddLog(kLoadLog + QLatin1Char('\t') + pText); }

// "<column> LIKE ? ESCAPE '\'".
QString LikeCondition(const QString& pColumn) {
  // The ESCAPE clause makes an escaped "_" or "%" in the bound text count as itself. The bound
  // text must therefore be escaped with the same kLikeEscape.
  return pColumn + QStringLiteral(" LIKE ? ESCAPE '") + kLikeEscape + QLatin1Char('\'');
}

// Letters of the readable number's positions that short data may leave
// open: "1234 567-89012-3456" reads as "___D EFG-HJKLM-NPQR".
QChar ReadableLetter(int pPosition) {
  // Index 0 is position 1, so "D" is position 4 and "H" position 9. Positions 8 and 14 are the
  // hyphens, which is why the letters from "H" on differ from those of PositionFromLetter, where
  // hyphens are not counted.
  static const char kLetters[] = "...DEFG.HJKLM.NPQR";
  return pPosition >= 1 && pPosition <= 18 ? QLatin1Char(kLetters[pPosition - 1]) : QLatin1Char('.');
}

}  // namespace

// Returns a handler whose database is open, opening it when needed, or null. Only a failed opening
// is logged; an invalid table or one without handler gives null silently.
tDBHandler* XDSOpenTableHandler(const tDBPhysTableInfo& pTable) {
  tDBHandler* lDB = pTable.DBHandler;
  if (!pTable.IsValid() || !lDB) return nullptr;
  if (lDB->DatabaseActive() || lDB->OpenDatabase()) return lDB;
  TLogInfo::AddLog(QStringLiteral("XDS table ") + pTable.TableName + QStringLiteral(": database not open"));
  return nullptr;
}

// ---- template ------------------------------------------------------------------------

tOptionListLoaderTemplate::tOptionListLoaderTemplate(tPartNoPMDDataLoaderTpl* pPartNoDataLoader)
    : vPartNoDataLoader(pPartNoDataLoader) {}

tOptionListLoaderTemplate::~tOptionListLoaderTemplate() = default;

// Null without a data loader, so callers test the result before they use it.
tDBBackend* tOptionListLoaderTemplate::DBBackend() const {
  return vPartNoDataLoader ? vPartNoDataLoader->DBBackend() : nullptr;
}

std::unique_ptr<tOptionKeyBaseDataElement> tOptionListLoaderTemplate::CreateBaseDataElem(
    const QString& pZUKEY, int pPosition, const QString& pValue, const QString& pOptionName,
    const QString& pXDSAttrib, const tOptionKeyBaseDataElement* pOption) const {
  auto lElem =
      std::make_unique<tOptionKeyBaseDataElement>(pZUKEY, pPosition, pValue, pOptionName, pXDSAttrib);
  // The copy comes last, so what CopyFrom takes over from pOption replaces what the constructor
  // was given.
  if (pOption) lElem->CopyFrom(*pOption);
  return lElem;
}

// ---- flat-table loader ---------------------------------------------------------------

// One ABX column to load: its position list, prepared.
struct tXDSOptionKeyListLoaderXDSFlat::tPositionLoad {
  // Kept for the log lines; the letter below is its third character.
  QString vColumn;
  QChar vLetter;
  // Owned by the target list. Its compare length, attribute and value width must be set before
  // LoadPosition runs, which reads all three.
  tOptionKeyPositionList* vList = nullptr;
  // The normalised base number.
  QString vNumber;
  // A scratch element for the checks of each row.
  tOptionKeyBaseDataElement* vScratch = nullptr;
};

tXDSOptionKeyListLoaderXDSFlat::tXDSOptionKeyListLoaderXDSFlat(tPartNoPMDDataLoaderTpl* pPartNoDataLoader)
    : tOptionListLoaderTemplate(pPartNoDataLoader) {}

tXDSOptionKeyListLoaderXDSFlat::~tXDSOptionKeyListLoaderXDSFlat() = default;

QString tXDSOptionKeyListLoaderXDSFlat::GetXDSTableName(TXDSTableName pTableName) const {
  // Without a default label a compiler can warn when a new enumerator is not handled; a value
  // outside the enumeration ends at the unknown name below.
  switch (pTableName) {
    case xdstABXFlat:
      return QStringLiteral("ABX_Flat");
    case xdstKTab:
      return QStringLiteral("ZDXG_KTAB");
    case xdstETab:
      return QStringLiteral("ZDXG_ETAB");
    case xdstG0005:
      return QStringLiteral("ZDXS_ZDXG0005");
    case xdstSDKeys:
      return QStringLiteral("Shortdata_Global");
  }
  return kXDSUnknownName;
}

QString tXDSOptionKeyListLoaderXDSFlat::GetXDSFieldNames(TXDSFieldName pFieldName) const {
  switch (pFieldName) {
    case xdsfABXFlatPKey:
      return QStringLiteral("PartNo");
    case xdsfSDKeysPKey:
    case xdsfG005PKey:
      return QStringLiteral("AAA");
  }
  return kXDSUnknownName;
}

// Maps a column letter, in either case, to its position in the normalised number: "D" is 4, "H" is
// index 4 and so 8, "R" is 16. "I" and "O" are not used. "Z" gives 99, and anything else, a null
// character included, gives -1.
int tXDSOptionKeyListLoaderXDSFlat::PositionFromLetter(QChar pLetter) {
  static const char kLetters[] = "DEFGHJKLMNPQR";
  const char lLetter = pLetter.toUpper().toLatin1();
  if (lLetter == 'Z') return tOptionKeyBaseDataElement::kZOptionPosition;
  for (int i = 0; kLetters[i]; ++i)
    if (kLetters[i] == lLetter) return i + 4;
  return -1;
}

// Splits an option key by the kind of option, which the position letter and the value decide, not
// the key itself. For a Z option or an ATGA value, "ABCY01_12345" gives the name "Y01" and the
// pattern part "12345"; for a completion, "ABC12345" gives "12345" and no name. False means that a
// name is needed but the key is too short to hold one.
bool tXDSOptionKeyListLoaderXDSFlat::SplitOptionKey(QChar pPositionLetter, const QString& pOptionKey,
                                                    const QString& pAERKYValue, QString& pPatternPart,
                                                    QString& pOptionName, bool& pIsATGA) {
  pOptionName.clear();
  pIsATGA = false;
  const bool lZOption = PositionFromLetter(pPositionLetter) == tOptionKeyBaseDataElement::kZOptionPosition;
  if (lZOption) {
    pPatternPart = pOptionKey.mid(7);
    pOptionName = pOptionKey.mid(3, 3);
    // A Z option is its name.
    return !pOptionName.isEmpty();
  }
  // The test is case-sensitive: a value with "9" or a capital "Z" is ATGA, any other a completion.
  if (!pAERKYValue.contains(QLatin1Char('9')) && !pAERKYValue.contains(QLatin1Char('Z'))) {
    pPatternPart = pOptionKey.mid(3);
    return true;
  }
  pIsATGA = true;
  pPatternPart = pOptionKey.mid(7);
  pOptionName = pOptionKey.mid(3, 3);
  return !pOptionName.isEmpty();
}

std::unique_ptr<tDBDataset> tXDSOptionKeyListLoaderXDSFlat::GetABXDataset(const QString& pPartNo) {
  tDBBackend* lBackend = DBBackend();
  if (!lBackend) return nullptr;
  const tDBPhysTableInfo lTable = lBackend->GetPhysTableInfo(GetXDSTableName(xdstABXFlat), 1);
  tDBHandler* lDB = XDSOpenTableHandler(lTable);
  if (!lDB) return nullptr;
  const QString lName = lDB->QuotedTableName(lTable.TableName);
  const QString lKey = lDB->QuotedFieldName(lTable.TableName, GetXDSFieldNames(xdsfABXFlatPKey));
  if (lName.isEmpty() || lKey.isEmpty()) return nullptr;
  // The number is bound as a parameter, while the names, which cannot be bound, are put in quoted.
  std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(lName, lKey), dsSQL, {pPartNo});
  // A number without a row gives null too, so a returned dataset stands on a row.
  if (!lDS || lDS->Eof()) return nullptr;
  return lDS;
}

bool tXDSOptionKeyListLoaderXDSFlat::LoadOptionList(tDBDataset* pABXDataSet, const QString& pPartNoNormalized,
                                                    tOptionKeyList& pDataTarget) {
  // 1.
  tDBBackend* lBackend = DBBackend();
  // This test and the next one return before the target is touched, so lists loaded earlier
  // survive. LoadPosition relies on this one, as it uses the backend and the table info without
  // testing them again.
  if (!lBackend || !lBackend->GetLogicalTableInfo(GetXDSTableName(xdstG0005))) return false;
  // 2. A number the normaliser refuses has no options to load.
  if (!vNormalizer.LoadNumber(tPartNoRec::Create(pPartNoNormalized))) {
    LogLoad(QStringLiteral("FAIL\tnot normalised: ") + pPartNoNormalized);
    return false;
  }
  // Holds the result of the LoadNumber call above, so it must be read after it.
  const tPartNoRec lReadable = vNormalizer.ReadableNumber();
  // The lists already belong to this number. Only what a former user set on them, filters and
  // mask, is reset, and the dataset is not looked at, so it may be null here.
  if (lReadable.GetCompleteNumber() == pDataTarget.BasePartNo().GetCompleteNumber()) {
    for (int i = 0; i < pDataTarget.ListCount(); ++i) {
      pDataTarget.GetList(i)->ClearSpecialFilters();
      pDataTarget.GetList(i)->ClearMask();
    }
    return true;
  }
  // 3.
  TLogInfo::AddLog(QStringLiteral("XDS Start Load Options list"));
  QElapsedTimer lTimer;
  lTimer.start();
  // This also empties the base number, so that after a failure the next call for the same number
  // loads again instead of taking the shortcut above.
  pDataTarget.ClearList();
  // 4.
  if (!pABXDataSet) return false;
  pABXDataSet->First();
  bool lOK = !pABXDataSet->Failed();
  // A dataset without rows is no failure: the number is stored with no lists, and the result is
  // true.
  if (lOK && !pABXDataSet->Eof()) {
    // 5. "X" for positions with options; the first three characters have none.
    QStringList lColumns;
    QStringList lValues;
    for (int i = 0; i < pABXDataSet->FieldCount(); ++i) {
      if (!pABXDataSet->FieldName(i).startsWith(QLatin1String("AB"), Qt::CaseInsensitive)) continue;
      lColumns << pABXDataSet->FieldName(i);
      lValues << pABXDataSet->AsString(i).value_or(QString()).trimmed();
    }
    // The first "AB" column stands for position 4, the next for 5 and so on, so the mask is right
    // only if the table's columns come in position order. It never grows longer than the number.
    QString lMask = QStringLiteral("...");
    for (const QString& lValue : lValues) {
      if (lMask.size() >= pPartNoNormalized.size()) break;
      lMask += lValue.isEmpty() ? QLatin1Char('.') : QLatin1Char('X');
    }
    // 6.
    const std::unique_ptr<tOptionKeyBaseDataElement> lScratch =
        CreateBaseDataElem(QString(), -1, QString(), QString(), QString());
    for (qsizetype c = 0; c < lColumns.size() && lOK; ++c) {
      const QString& lColumn = lColumns[c];
      const QString& lValue = lValues[c];
      bool lNumeric = false;
      // The column value is three characters of attribute and two digits of compare length:
      // "ABC07" means attribute "ABC" and the first 7 characters of the number. An empty value is
      // not numeric and is skipped. A skipped column that is not empty still stands as "X" in the
      // mask and ends the value width of a position before it.
      const int lCompareLength = lValue.mid(3, 2).toInt(&lNumeric);
      if (!lNumeric || lCompareLength < kMinCompareLength || lCompareLength > kMaxCompareLength) continue;
      const QChar lLetter = lColumn.size() > 2 ? lColumn[2] : QChar();
      const int lPosition = PositionFromLetter(lLetter);
      if (lPosition < 0) {
        LogLoad(QStringLiteral("Pos: ") + lColumn + QStringLiteral("\tno position"));
        continue;
      }
      // 6.1.
      tOptionKeyPositionList* lList = pDataTarget.AddEntry(lPosition);
      lList->SetUsedBaseCompareLength(lCompareLength);
      lList->SetXDSAttrib(lValue.left(3));
      // A Z option fills no position, so its width is 0; any other value fills at least its own
      // position.
      int lWidth = lList->IsZOptionPosition() ? 0 : 1;
      // 6.2. Open positions that follow, up to the next position with options.
      for (int q = lPosition + 1; q <= pPartNoNormalized.size(); ++q) {
        // With options at positions 8 and 11, and a number that has "." at 8 and 9 but "0" at 10,
        // the width for 8 is 2: the fixed "0" neither counts nor ends the search, the "X" at 11
        // does. Positions past the mask's end give a null character and do not count.
        const QChar lMaskChar = q <= lMask.size() ? lMask[q - 1] : QChar();
        if (lMaskChar == QLatin1Char('X')) break;
        if (lMaskChar == QLatin1Char('.') && pPartNoNormalized[q - 1] == QLatin1Char('.')) ++lWidth;
      }
      // LoadPosition drops each value whose length differs from this width.
      lList->SetValueWidth(lWidth);
      // 6.3.-6.6.
      lOK = LoadPosition({lColumn, lLetter, lList, pPartNoNormalized, lScratch.get()});
    }
  }
  // 7.
  if (lOK)
    pDataTarget.SetBasePartNo(lReadable);
  else
    pDataTarget.ClearList();
  // Logged after a failed load as well, so this line does not show that options were loaded.
  TLogInfo::AddLog(QStringLiteral("XDS End Load Options: ") + QString::number(lTimer.elapsed()) +
                   QStringLiteral(" mSec"));
  return lOK;
}

// Reads the option rows of one position from every physical table into the one list. False means
// that a table could not be used or read, or that a key came twice; the caller then clears all
// lists, those of earlier positions included.
bool tXDSOptionKeyListLoaderXDSFlat::LoadPosition(const tPositionLoad& pLoad) {
  const tDBLogicalTableInfo* lOptions = DBBackend()->GetLogicalTableInfo(GetXDSTableName(xdstG0005));
  const QString lKeyField = GetXDSFieldNames(xdsfG005PKey);
  tOptionKeyPositionList& lList = *pLoad.vList;
  const bool lZColumn = lList.IsZOptionPosition();
  const QString lBase = pLoad.vNumber.left(lList.UsedBaseCompareLength());
  int lRows = 0;
  int lAdded = 0;
  bool lOK = true;
  for (const tDBPhysTableInfo& lTable : lOptions->PhysTableList()) {
    tDBHandler* lDB = XDSOpenTableHandler(lTable);
    // A missing handler gives empty names, so the single test below covers it, and the handler may
    // be used freely after that.
    const QString lName = lDB ? lDB->QuotedTableName(lTable.TableName) : QString();
    const QString lKey = lDB ? lDB->QuotedFieldName(lTable.TableName, lKeyField) : QString();
    const QString lAERKY = lDB ? lDB->QuotedFieldName(lTable.TableName, kAERKYField) : QString();
    if (lName.isEmpty() || lKey.isEmpty() || lAERKY.isEmpty()) {
      LogLoad(QStringLiteral("FAIL\tno option table ") + lTable.TableName);
      return false;
    }
    // Keys of ATGA and Z options: attribute, name, "_", base characters;
    // keys of completions: attribute and base characters.
    const QString lMulti = lDB->GetSpecialSQLChar(sstWildcardMulti);
    const QString lSingle = lDB->GetSpecialSQLChar(sstWildcardSingle);
    const QString lBaseLike = SQLTools::EscapeLikeText(lBase, kLikeEscape) + lMulti;
    const QString lAttrib = SQLTools::EscapeLikeText(lList.XDSAttrib(), kLikeEscape);
    // With attribute "ABC" and base "12345" this becomes "ABC___\_12345%": three characters of any
    // name, then a real underscore. The second form, added below for columns other than Z, is
    // "ABC12345%".
    QVariantList lParams{lAttrib + lSingle + lSingle + lSingle + kLikeEscape + QLatin1Char('_') + lBaseLike};
    QString lWhere = LikeCondition(lKey);
    if (!lZColumn) {
      lParams << lAttrib + lBaseLike;
      lWhere += QStringLiteral(" OR ") + LikeCondition(lKey);
    }
    // All four texts go into one arg call, so a "%" followed by a digit in a name is not taken for
    // another placeholder.
    const std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1").arg(lKey, lAERKY, lName, lWhere), dsSQL,
        lParams);
    if (!lDS) return false;
    for (; !lDS->Eof(); lDS->Next()) {
      ++lRows;
      const QString lOptionKey = lDS->AsString(0).value_or(QString());
      // A Z option has no value of its own. The empty text gives it width 0, which is the width
      // set for its list.
      const QString lValue = lZColumn ? QString() : lDS->AsString(1).value_or(QString());
      QString lPattern;
      QString lOptionName;
      bool lIsATGA = false;
      if (!SplitOptionKey(pLoad.vLetter, lOptionKey, lValue, lPattern, lOptionName, lIsATGA)) continue;
      tOptionKeyBaseDataElement& lScratch = *pLoad.vScratch;
      // The scratch element is refilled for each row, so rejected rows cost no new element. It
      // must be filled before the checks below, which read its value and pattern.
      lScratch.LoadData(lOptionKey, lList.Position(), lValue, lOptionName, lList.XDSAttrib());
      // LIKE compared only the first characters of the number; this compares the whole template.
      // The check is soft because positions of the number may still be open at this stage; SetMask
      // does the hard check once a number is given.
      if (lScratch.ValueWidth() != lList.ValueWidth() || !lScratch.MatchesPattern(pLoad.vNumber, false))
        continue;
      // The list takes ownership, so a kept row needs an element of its own.
      std::unique_ptr<tOptionKeyBaseDataElement> lElem =
          CreateBaseDataElem(lOptionKey, lList.Position(), lValue, lOptionName, lList.XDSAttrib());
      // Refused when the key is already in the list, also when it came from an earlier physical
      // table. That fails the whole load.
      if (!lList.AddEntry(lElem)) {
        LogLoad(QStringLiteral("FAIL\t") + lOptionKey);
        lOK = false;
        break;
      }
      ++lAdded;
    }
    // The loop ends on a read error as well as after the last row; only this test tells them
    // apart.
    if (lDS->Failed()) lOK = false;
    if (!lOK) break;
  }
  // Counts the rows read from all tables, not the elements added, so it can exceed the size of the
  // list.
  lList.SetUsedBaseCompareLengthRecCount(lRows);
  LogLoad(QStringLiteral("Pos: ") + pLoad.vColumn + QStringLiteral("\tCount: ") + QString::number(lRows));
  LogLoad(QStringLiteral("Pos: ") + pLoad.vColumn + QStringLiteral("\tAdded Count: ") +
          QString::number(lAdded));
  return lOK;
}

// Finds the short data key for a readable number. pAKAKY lists the letters of the positions that
// may be open; when it is empty, every position may be, except the first two and the hyphens. An
// empty result means that there is no table, no database or no fitting key.
QString tXDSOptionKeyListLoaderXDSFlat::LoadShortdataKey(const QString& pPartNo, const QString& pAKAKY) {
  tDBBackend* lBackend = DBBackend();
  if (!lBackend || !lBackend->GetLogicalTableInfo(GetXDSTableName(xdstSDKeys))) return QString();
  const tDBPhysTableInfo lTable = lBackend->GetPhysTableInfo(GetXDSTableName(xdstSDKeys), 1);
  tDBHandler* lDB = XDSOpenTableHandler(lTable);
  if (!lDB) return QString();
  const QString lName = lDB->QuotedTableName(lTable.TableName);
  const QString lKey = lDB->QuotedFieldName(lTable.TableName, GetXDSFieldNames(xdsfSDKeysPKey));
  if (lName.isEmpty() || lKey.isEmpty()) return QString();

  // A position short data may leave open takes the number's character, a
  // comma or a dot. LIKE knows no character sets: the query takes any
  // character there, and each row is checked for the set.
  QString lLike;
  std::vector<bool> lOpen(size_t(pPartNo.size()), false);
  const QString lSingle = lDB->GetSpecialSQLChar(sstWildcardSingle);
  for (qsizetype i = 0; i < pPartNo.size(); ++i) {
    const QChar c = pPartNo[i];
    const QChar lLetter = ReadableLetter(int(i) + 1);
    // With "D" in pAKAKY, "1234567-8" gives the LIKE text "123_567-8". The letters of pAKAKY are
    // compared with regard to case.
    const bool lFixed = i < 2 || c == QLatin1Char('-') ||
                        (!pAKAKY.isEmpty() && (lLetter == QLatin1Char('.') || !pAKAKY.contains(lLetter)));
    lOpen[size_t(i)] = !lFixed;
    lLike += lFixed ? SQLTools::EscapeLikeText(QString(c), kLikeEscape) : lSingle;
  }
  // For that example "123.567-8" and "123,567-8" fit, while "123X567-8" passes LIKE but is refused
  // here. Case does not matter, and a key of another length never fits.
  const auto lFits = [&](const QString& pKey) {
    if (QString::compare(pKey, pPartNo, Qt::CaseInsensitive) == 0) return true;
    if (pKey.size() != pPartNo.size()) return false;
    for (qsizetype i = 0; i < pKey.size(); ++i) {
      const QChar k = pKey[i].toUpper();
      if (k == pPartNo[i].toUpper()) continue;
      if (!lOpen[size_t(i)] || (k != QLatin1Char(',') && k != QLatin1Char('.'))) return false;
    }
    return true;
  };
  // Rows come in descending order and the first that fits wins. Where the database sorts by
  // character code, digits and letters come before "." and ",", so a key with the number's own
  // character is preferred to one left open there.
  const std::unique_ptr<tDBDataset> lDS =
      lDB->GetForwardDataset(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? OR %3 ORDER BY %1 DESC")
                                 .arg(lKey, lName, LikeCondition(lKey)),
                             dsSQL, {pPartNo, lLike});
  if (!lDS) return QString();
  for (; !lDS->Eof(); lDS->Next()) {
    const QString lShortDataKey = lDS->AsString(0).value_or(QString());
    if (lFits(lShortDataKey)) return lShortDataKey;
  }
  return QString();
}

// ---- catalogue loader ----------------------------------------------------------------

QString tXDSOptionKeyListLoaderXDSFlatLMR::GetXDSTableName(TXDSTableName pTableName) const {
  switch (pTableName) {
    case xdstABXFlat:
      return QStringLiteral("XDS_ABXFlat");
    case xdstKTab:
      return QStringLiteral("XDS_KTAB");
    case xdstETab:
      return QStringLiteral("XDS_ETAB");
    case xdstG0005:
      return QStringLiteral("XDS_Completions");
    case xdstSDKeys:
      return QStringLiteral("XDS_ShortData");
  }
  return kXDSUnknownName;
}

QString tXDSOptionKeyListLoaderXDSFlatLMR::GetXDSFieldNames(TXDSFieldName pFieldName) const {
  switch (pFieldName) {
    // Here the short data table shares its key name with the ABX table; in the flat loader it
    // shares it with the option table.
    case xdsfABXFlatPKey:
    case xdsfSDKeysPKey:
      return QStringLiteral("PartNo");
    case xdsfG005PKey:
      return QStringLiteral("ZDXG_ZUKEY");
  }
  return kXDSUnknownName;
}

// Takes the same steps as the template's method, but builds the catalogue's element, so that a
// record made or copied later is a catalogue article record.
std::unique_ptr<tOptionKeyBaseDataElement> tXDSOptionKeyListLoaderXDSFlatLMR::CreateBaseDataElem(
    const QString& pZUKEY, int pPosition, const QString& pValue, const QString& pOptionName,
    const QString& pXDSAttrib, const tOptionKeyBaseDataElement* pOption) const {
  auto lElem =
      std::make_unique<tOptionKeyBaseDataElementLMR>(pZUKEY, pPosition, pValue, pOptionName, pXDSAttrib);
  if (pOption) lElem->CopyFrom(*pOption);
  return lElem;
}
