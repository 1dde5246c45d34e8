/*
 * Turns a condition file into rows of the conditions table. Import offers the file to each
 * importer in turn; the importers call back through the hooks set in BindHooks, which lead to
 * ClearConditions and AddCondition here or to the services of the program. AddCondition writes
 * through one INSERT that InsertStatement prepares on first use and Import drops again. Failures
 * inside hooks are gathered in vClearFailed and the line counters, and Import weighs them when it
 * decides between commit and rollback. The two removals by customer or price group run outside of
 * this, each in its own transaction.
 */
#include "customers/admin/LMRConditionsImportController.h"

#include "customers/LMRConditionsImportINT.h"
#include "customers/LMRConditionsImportVSR.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

constexpr qint64 kRepaintMilliseconds = 200;

// The order must match the value list in AddCondition, as the values are bound by position.
// IsHidden is not listed because InsertStatement appends it only when the table has that column.
const QStringList& InsertColumns() {
  static const QStringList kColumns = {QStringLiteral("ProjectNumber"),
                                       QStringLiteral("CustomerPriceGroup"),
                                       QStringLiteral("CustomerNumber"),
                                       QStringLiteral("PartNo"),
                                       QStringLiteral("PartNoBasePart"),
                                       QStringLiteral("PGR"),
                                       QStringLiteral("LKZ"),
                                       QStringLiteral("FAGR"),
                                       QStringLiteral("ScaleNo"),
                                       QStringLiteral("ScaleQty"),
                                       QStringLiteral("Netprice"),
                                       QStringLiteral("CurrencyISO"),
                                       QStringLiteral("Condition1"),
                                       QStringLiteral("Condition2"),
                                       QStringLiteral("Condition3")};
  return kColumns;
}

// Written only when not empty; Null otherwise.
QVariant TextOrNull(const TAtomarString& pValue) {
  return pValue.vValue.isEmpty() ? VarNull() : pValue.vValue;
}

}  // namespace

TLMRConditionsImportController::TLMRConditionsImportController(tDBHandler* pCondDB,
                                                               const QString& pCondTableName,
                                                               bool pUseOnlyConditions,
                                                               TLMRConditionsImportServices pServices,
                                                               ILMRImportProgress* pProgress)
    : vCondDB(pCondDB),
      vCondTableName(pCondTableName),
      vServices(std::move(pServices)),
      vProgress(pProgress) {
  // The order counts: Import stops at the first importer that recognises the file.
  vImportTypes.push_back(std::make_unique<TLMRConditionImportVSRKDMAT>());
  vImportTypes.push_back(std::make_unique<TLMRConditionImportVSRKDNET>());
  vImportTypes.push_back(std::make_unique<TLMRConditionImportVSRKDRAB>());
  vImportTypes.push_back(std::make_unique<TLMRConditionImportINT>());
  for (auto& lImport : vImportTypes) BindHooks(*lImport, pUseOnlyConditions);
}

// The hooks capture this, so the importers go first, while the other members still exist.
TLMRConditionsImportController::~TLMRConditionsImportController() {
  vImportTypes.clear();
  vInsert.reset();
}

void TLMRConditionsImportController::BindHooks(TLMRConditionImport& pImport, bool pUseOnlyConditions) {
  // Without these hooks an importer cannot look up, add or remove part numbers through this
  // controller; the hooks below are bound in both modes.
  if (!pUseOnlyConditions) {
    pImport.OnAddCustPartNo = vServices.AddCustomerPartNo;
    pImport.OnDelCustPartNo = vServices.RemoveCustomerPartNo;
    pImport.OnPartNoExist = vServices.PartNoExists;
    pImport.OnAddPartNo = vServices.AddCustomerArticle;
    pImport.OnFindPartNo = [this](const QString& pData, bool pCheckEAN, bool pCheckCustPartNo) {
      return FindPartNo(pData, pCheckEAN, pCheckCustPartNo);
    };
  }
  pImport.OnGetCurrencyFactor = vServices.CurrencyFactor;
  pImport.OnAddCondition = [this](const TLMRConditionData& pData) { return AddCondition(pData); };
  pImport.OnClearConditions = [this](bool pNet, bool pGroups) { ClearConditions(pNet, pGroups); };
  // The number handed over is not used. The timer starts together with the progress, and
  // ProgressStep measures its repaint interval from here.
  pImport.OnProgressStart = [this](int) {
    if (!vProgress) return;
    vProgress->Start();
    vRepaintTimer.start();
  };
  pImport.OnProgressStep = [this] { ProgressStep(); };
  pImport.OnProgressStop = [this] {
    if (vProgress) vProgress->Stop();
  };
  pImport.OnAddLogString = [](const QString& pText) {
    TLogInfo::AddLog(QStringLiteral("Condition import: ") + pText);
  };
  pImport.OnGetLString = vServices.LString;
  pImport.OnOpenWorkbookSheet = vServices.OpenWorkbookSheet;
  pImport.OnCreateNormalizer = vServices.CreateNormalizer;
}

QString TLMRConditionsImportController::LString(const QString& pKey, const QString& pDefault) const {
  return HookText(vServices.LString, pKey, pDefault);
}

void TLMRConditionsImportController::ProgressStep() {
  if (!vProgress) return;
  vProgress->Step();
  // A repaint per row would cost more than the row itself.
  if (vRepaintTimer.elapsed() >= kRepaintMilliseconds) {
    vProgress->Repaint();
    vRepaintTimer.restart();
  }
}

// Tries the importers one after the other, each within its own transaction, and reports on the
// first that recognises the file. True means recognised, not stored; LastImportCommitted tells
// whether the rows were kept.
bool TLMRConditionsImportController::Import(const QString& pFName) {
  TLMRConditionsImportSettings lSettings = {cisAddMissingPartNo, cisAddCustPartNo, cisClearConditions};
  // An unbound ReadSetting acts like an unset value: negative conditions are then allowed, and
  // rebates are not taken as negative numbers.
  const auto lSetting = [this](const char* pKey, const char* pDefault) {
    const QString lDefault = QString::fromLatin1(pDefault);
    return vServices.ReadSetting ? vServices.ReadSetting(QString::fromLatin1(pKey), lDefault) : lDefault;
  };
  if (lSetting("ConditionsImport/AllowNegativeConditions", "1") == QLatin1String("1"))
    lSettings |= cisAllowNegativeConditions;
  if (lSetting("ConditionsImport/RebatesAreNegativeNumbers", "0") == QLatin1String("1"))
    lSettings |= cisRebatesAreNegativeNumbers;
  const QString lRegion = vServices.CurrentRegion ? vServices.CurrentRegion() : QString();
  // A statement left from AddCondition calls outside an import is dropped, so that this import
  // prepares a new one.
  vInsert.reset();
  for (auto& lImport : vImportTypes) {
    if (!lImport->InitDataHandle(pFName, QString(), QStringLiteral(";"), true)) continue;
    lImport->InitSettings(lSettings, QString(), lRegion);
    // The importers live as long as the controller, so the count is compared with its earlier
    // value instead of with zero.
    const int lAddedBefore = lImport->LinesAdded();
    const bool lStarted = vCondDB && vCondDB->TransactionStart();
    // Reset for each importer, or a failed clearing under one would keep the next from committing.
    vClearFailed = false;
    const bool lRecognised = lImport->Import();
    lImport->CloseDataHandle();
    // The statement is released before the transaction ends; the next importer prepares its own.
    vInsert.reset();
    // All of these must hold. A file that was recognised but gave no new row is rolled back too,
    // which brings back the conditions it had cleared.
    const bool lKeep = lRecognised && lStarted && lImport->LinesAdded() > lAddedBefore &&
                       !lImport->ReadFailed() && !vClearFailed;
    bool lCommitted = false;
    if (lKeep) lCommitted = vCondDB->TransactionCommit();
    // Also reached when the commit itself failed, so the transaction does not stay open.
    if (lStarted && !lCommitted) vCondDB->TransactionRollback();
    // Whatever an importer wrote before it gave up on the file is already rolled back here, so the
    // next one starts from the old table.
    if (!lRecognised) continue;
    vLastCommitted = lCommitted;
    ShowResult(*lImport, lCommitted);
    return true;
  }
  return false;
}

void TLMRConditionsImportController::ShowResult(const TLMRConditionImport& pImport, bool pCommitted) {
  QString lText =
      LString(QStringLiteral("CONDIMPORT_Result"),
              QStringLiteral("Es wurden %s Zeilen eingelesen.\r\nDavon wurden %s Zeilen wegen Fehlern "
                             "ignoriert.\r\nAus den %s fehlerfreien Zeilen wurden insgesamt %s "
                             "Rabattsätze erzeugt."));
  // Each pass replaces the first "%s" still left, so the values must stand in the order of the
  // text. With 10 lines, 3 of them faulty, and 12 conditions stored, the text gets 10, 3, 7 and
  // 12.
  for (const int lValue : {pImport.Lines(), pImport.LinesError(), pImport.Lines() - pImport.LinesError(),
                           pImport.LinesAdded()}) {
    const qsizetype lAt = lText.indexOf(QLatin1String("%s"));
    // A translated text with fewer placeholders simply takes fewer numbers.
    if (lAt < 0) break;
    lText.replace(lAt, 2, QString::number(lValue));
  }
  lText += QStringLiteral("\r\n\r\n");
  lText += pCommitted
               ? LString(QStringLiteral("CONDIMPORT_Stored"),
                         QStringLiteral("Die Konditionen wurden gespeichert."))
               : LString(QStringLiteral("CONDIMPORT_NothingStored"),
                         QStringLiteral("Es wurde nichts gespeichert; die bisherigen Konditionen bleiben "
                                        "unverändert."));
  // Kept even when no message hook is bound, so LastResult works without a window.
  vLastResult = lText;
  if (vServices.ShowMessage)
    vServices.ShowMessage(
        lText, LString(QStringLiteral("CONDIMPORT_ResultHeader"), QStringLiteral("Konditionenimport")),
        LString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK")));
}

// Only one trailing "*" is removed: "AB*" gives "AB", while "AB**" leaves "AB*" and is refused, as
// is "A?B". A lone "*" gives an empty text and True, which AddCondition stores as Null. pStored is
// filled even when the result is False.
bool TLMRConditionsImportController::StoredPattern(const QString& pPattern, QString& pStored) {
  pStored = pPattern;
  if (pStored.endsWith(QLatin1Char('*'))) pStored.chop(1);
  return !pStored.contains(QLatin1Char('*')) && !pStored.contains(QLatin1Char('?'));
}

// Prepares the INSERT once and hands out the same dataset until vInsert is reset. Null means that
// the table or one of the columns could not be quoted; AddCondition then refuses the condition.
tDBDataset* TLMRConditionsImportController::InsertStatement() {
  if (vInsert) return vInsert.get();
  const QString lTable = vCondDB->QuotedTableName(vCondTableName);
  if (lTable.isEmpty()) return nullptr;
  // AddCondition reads this flag to decide how many values to bind, so it must be set together
  // with the statement.
  vWithIsHidden = vCondDB->FieldExistsInTable(vCondTableName, QStringLiteral("IsHidden"));
  QStringList lColumns = InsertColumns();
  if (vWithIsHidden) lColumns << QStringLiteral("IsHidden");
  QStringList lQuoted, lMarks;
  for (const QString& lColumn : lColumns) {
    const QString lField = vCondDB->QuotedFieldName(vCondTableName, lColumn);
    if (lField.isEmpty()) return nullptr;
    lQuoted << lField;
    lMarks << QStringLiteral("?");
  }
  // The three-argument arg() fills all places in one pass, so a "%" in a quoted name is not taken
  // for a place. The list of empty values only gives the parameter count, 15 or 16; the real
  // values come with Requery.
  vInsert =
      vCondDB->GetDataset(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(lTable, lQuoted.join(QLatin1Char(',')), lMarks.join(QLatin1Char(','))),
                          dsSQL, QVariantList(lColumns.size()), false);
  if (vInsert) vInsert->SetUniDirectional(true);
  return vInsert.get();
}

// Stores one condition as one row. Patterns are checked before the statement is needed, so a
// refused condition never reaches the database. Inside Import the row belongs to the running
// transaction.
bool TLMRConditionsImportController::AddCondition(const TLMRConditionData& pData) {
  if (!vCondDB) return false;
  QString lBasePart, lListCode;
  if (!StoredPattern(pData.PartNoBasePart.vValue, lBasePart) ||
      !StoredPattern(pData.ListCode.vValue, lListCode)) {
    TLogInfo::AddLog(
        QStringLiteral("Condition refused: a pattern other than a prefix (base part \"%1\", list code "
                       "\"%2\").")
            .arg(pData.PartNoBasePart.vValue, pData.ListCode.vValue));
    return false;
  }
  tDBDataset* lInsert = InsertStatement();
  if (!lInsert) return false;
  // A price on request, or one not above a default Currency, is stored as Null rather than as a
  // number.
  const bool lNetPrice =
      pData.NetPrice.vAssigned && !pData.NetPrice.vOnRequest && pData.NetPrice.vValue > Currency();
  // With IsHidden last, dropped when the table has no such column: one list, no growing.
  QVariantList lValues = {
      TextOrNull(pData.ProjectNumber),
      TextOrNull(pData.CustomerPriceGroup),
      TextOrNull(pData.CustomerNumber),
      TextOrNull(pData.PartNo),
      lBasePart.isEmpty() ? VarNull() : QVariant(lBasePart),
      TextOrNull(pData.PriceGroup),
      lListCode.isEmpty() ? VarNull() : QVariant(lListCode),
      TextOrNull(pData.ProductGroup),
      pData.ScaleNo.vValue,
      pData.ScaleQty.vValue,
      lNetPrice ? QVariant(pData.NetPrice.vValue.ToDouble()) : VarNull(),
      TextOrNull(pData.CurrencyISO),
      !pData.IsHidden && pData.Condition1.vAssigned ? QVariant(pData.Condition1.vValue) : VarNull(),
      !pData.IsHidden && pData.Condition2.vAssigned ? QVariant(pData.Condition2.vValue) : VarNull(),
      // The cipher's eight bytes as they are: a double could change them.
      pData.IsHidden && !pData.HiddenRebate.isEmpty() ? QVariant(pData.HiddenRebate) : VarNull(),
      pData.IsHidden,
  };
  // The number of values must equal the number of marks: 16 with IsHidden, 15 without.
  if (!vWithIsHidden) lValues.removeLast();
  // Requery runs the prepared INSERT again with this row's values.
  const bool lOk = lInsert->Requery(lValues) && !lInsert->Failed();
  lInsert->Close();
  return lOk;
}

// The two statements split the table by PartNo: rows with a part number count as net prices, rows
// with Null or an empty one as group conditions. With both flags set the table is emptied. The
// hook returns nothing, so a failure is left in vClearFailed, where Import finds it and rolls
// back.
void TLMRConditionsImportController::ClearConditions(bool pClearNetprices, bool pClearConditions) {
  if (!vCondDB) return;
  const QString lTable = vCondDB->QuotedTableName(vCondTableName);
  if (lTable.isEmpty()) {
    vClearFailed = true;
    return;
  }
  if (pClearNetprices &&
      !vCondDB->SQLExecute(
          QStringLiteral("DELETE FROM %1 WHERE PartNo IS NOT NULL AND PartNo <> ''").arg(lTable), {}))
    vClearFailed = true;
  if (pClearConditions &&
      !vCondDB->SQLExecute(QStringLiteral("DELETE FROM %1 WHERE PartNo IS NULL OR PartNo = ''").arg(lTable),
                           {}))
    vClearFailed = true;
}

// The EAN check wins when both flags are set. With neither flag the text comes back unchanged and
// unchecked; an unbound look-up gives an empty text, as if nothing had been found.
QString TLMRConditionsImportController::FindPartNo(const QString& pData, bool pCheckEAN,
                                                   bool pCheckCustPartNo) const {
  if (pCheckEAN) return vServices.PartNoFromEAN ? vServices.PartNoFromEAN(pData) : QString();
  if (pCheckCustPartNo)
    return vServices.PartNoFromCustPartNo ? vServices.PartNoFromCustPartNo(pData) : QString();
  return pData;
}

// Deletes in a transaction of its own, hidden rows included, as there is no filter on IsHidden.
// pColumn goes into the SQL text as it is, so callers must pass a fixed column name; only the
// value is bound. True does not mean that a row matched.
bool TLMRConditionsImportController::RemoveWhere(const QString& pColumn, const QString& pValue) {
  if (!vCondDB) return false;
  const QString lTable = vCondDB->QuotedTableName(vCondTableName);
  if (lTable.isEmpty() || !vCondDB->TransactionStart()) return false;
  const bool lOk =
      vCondDB->SQLExecute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lTable, pColumn), {pValue});
  if (lOk && vCondDB->TransactionCommit()) return true;
  vCondDB->TransactionRollback();
  return false;
}

bool TLMRConditionsImportController::RemoveConditionsFromCustomer(const QString& pCustomerNumber) {
  return RemoveWhere(QStringLiteral("CustomerNumber"), pCustomerNumber);
}

bool TLMRConditionsImportController::RemoveConditionsFromCustPriceGroup(const QString& pCustPriceGroup) {
  return RemoveWhere(QStringLiteral("CustomerPriceGroup"), pCustPriceGroup);
}
