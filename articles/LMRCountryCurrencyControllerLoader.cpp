/*
 * Copies currencies, EDI senders, countries and country names from a database into the controller,
 * and the currency choices from the settings. LoadData walks each table through ForEachRow, which
 * hands the rows to a small function that passes them to the controller. Currencies and EDI data
 * are strict, and a refused row ends the load; countries and names are lenient. Countries must be
 * read before their names, because a name is attached to an entry already in the controller.
 */
#include "articles/LMRCountryCurrencyControllerLoader.h"

#include <exception>
#include <memory>

#include "articles/LMRCountryCurrencyController.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/SettingsController.h"

namespace {

// A field without a value becomes the empty text here, and 0 in the two helpers below, so the row
// functions need no null handling.
QString Text(const tDBDataset& pDS, const char* pField) {
  return pDS.AsString(QString::fromLatin1(pField)).value_or(QString());
}

qint32 Number(const tDBDataset& pDS, const char* pField) {
  return qint32(pDS.AsInteger(QString::fromLatin1(pField)).value_or(0));
}

double Rate(const tDBDataset& pDS, const char* pField) {
  return pDS.AsFloat(QString::fromLatin1(pField)).value_or(0);
}

// Every row of the table (by its name, checked) or statement; the row
// function stops the walk with false. False when the walk was stopped.
template <class TRow>
bool ForEachRow(tDBHandler* pDB, const QString& pText, edbDatasetType pType, TRow&& pRow) {
  // An exception is logged and the walk then counts as finished: the caller gets true, and rows
  // handed over before the error stay in the controller.
  try {
    // Only table names are checked here; callers that pass a statement test for the table
    // themselves.
    if (pType == dsTable && !pDB->TableExists(pText)) {
      TLogInfo::AddLog(QStringLiteral("Countries and currencies: no table ") + pText);
      return true;
    }
    std::unique_ptr<tDBDataset> lDS = pDB->GetForwardDataset(pText, pType);
    if (!lDS) return true;
    for (; !lDS->Eof(); lDS->Next())
      if (!pRow(*lDS)) return false;
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Countries and currencies ERROR: ") +
                     QString::fromLocal8Bit(lError.what()));
  }
  return true;
}

}  // namespace

bool TLMRCountryControllerLoader::LoadData(tDBHandler* pSourceDB) {
  // A closed database is opened on demand and is left open afterwards.
  if (!vData || !pSourceDB || (!pSourceDB->DatabaseActive() && !pSourceDB->OpenDatabase())) return false;
  TLMRCountryCurrencyController& c = *vData;
  bool lResult =
      ForEachRow(pSourceDB, QStringLiteral("Init_Currencies"), dsTable, [&c](const tDBDataset& pDS) {
        return c.AddCurrency(Text(pDS, "CurrencyISO"), Number(pDS, "CurrencyISO_Numeric"),
                             Text(pDS, "sCurrency"), Rate(pDS, "ToEuro"), Rate(pDS, "FromEuro"),
                             Text(pDS, "Format"));
      });
  // EDI data is read only after all currencies were accepted. On a refusal the entries added so
  // far stay, and countries and names are not read.
  if (lResult)
    lResult = ForEachRow(pSourceDB, QStringLiteral("Init_EDIData"), dsTable, [&c](const tDBDataset& pDS) {
      return c.AddEDIData(Text(pDS, "CountryISO"), Text(pDS, "EDISender"));
    });
  if (!lResult) return false;
  if (pSourceDB->TableExists(QStringLiteral("Init_Countries"))) {
    ForEachRow(pSourceDB, QStringLiteral("SELECT * FROM Init_Countries ORDER BY CountryISO"), dsSQL,
               [&c](const tDBDataset& pDS) {
                 // A country that cannot be added is left out with its names.
                 c.AddCountryData(Text(pDS, "CountryISO"), Number(pDS, "CountryISO_Numeric"),
                                  Text(pDS, "LKZ"), false, Text(pDS, "CurrencyISO"));
                 // Returning true whatever AddCountryData answered keeps one refused country from
                 // ending the walk.
                 return true;
               });
  }
  if (pSourceDB->TableExists(QStringLiteral("Init_CountryNames"))) {
    // Names without a country are only counted, which gives one log line instead of one for each
    // row.
    int lOrphans = 0;
    ForEachRow(pSourceDB, QStringLiteral("SELECT * FROM Init_CountryNames ORDER BY CountryISO"), dsSQL,
               [&c, &lOrphans](const tDBDataset& pDS) {
                 if (TLMRCountryEntry* lCountry = c.GetCountryData(Text(pDS, "CountryISO")))
                   lCountry->AddName(Text(pDS, "LangISO"), Text(pDS, "CountryName"));
                 else
                   ++lOrphans;
                 return true;
               });
    if (lOrphans > 0)
      TLogInfo::AddLog(
          QStringLiteral("Countries and currencies: %1 country names of no country").arg(lOrphans));
  }
  return true;
}

bool TLMRCountryControllerLoader::LoadAllowedCurrencyList(TLMRSettingsController* pSettingsController) {
  if (!vData || !pSettingsController) return false;
  try {
    vData->ClearAllowedCurrencies();
    // The numbering must have no gap: with Allowed1, Allowed2 and Allowed4 set, the loop ends at
    // the empty Allowed3 and Allowed4 is not read.
    for (int n = 1;; ++n) {
      const QString lValue =
          pSettingsController->GetValue(QStringLiteral("Currencies/Allowed") + QString::number(n), QString());
      if (lValue.isEmpty()) break;
      vData->AddAllowedCurrency(lValue);
    }
    vData->SetDatabaseCurrency(
        pSettingsController->GetValue(QStringLiteral("Currencies/DatabaseCurrency"), QString()));
    // Set after the allowed list is filled, since the shown currency is measured against that
    // list.
    vData->SetShownCurrency(
        pSettingsController->GetValue(QStringLiteral("Currencies/ShownCurrency"), QString()));
    return true;
  } catch (const std::exception&) {
    // The old list was cleared at the start, so after a failure the controller may hold only part
    // of the new one.
    return false;
  }
}
