/*
 * Fills a catalogue header from one row and answers its values as text by data name. LoadFromTable
 * opens the handle when needed, queries the table and passes the data set to LoadFrom, which reads
 * the row it stands on and does not move. NULL columns become unassigned values, except for the
 * catalogue ID, which becomes an empty string.
 */
#include "foundation/db/LMRDBHeader.h"

#include <QStringList>
#include <memory>

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

// The columns LoadFrom demands before it assigns anything. A column read there but left out here
// would escape that check, so both must change together.
const QStringList& HeaderColumns() {
  static const QStringList lColumns = {
      QStringLiteral("CatalogID"),   QStringLiteral("CatalogVersion"),   QStringLiteral("SWVersion"),
      QStringLiteral("DataVersion"), QStringLiteral("EditorialVersion"), QStringLiteral("ValidFrom"),
      QStringLiteral("ValidTo"),     QStringLiteral("BaseCurrency"),     QStringLiteral("Description")};
  return lColumns;
}

// NULL stays unassigned.
TAtomarFloat FloatField(const tDBDataset& pDS, const QString& pField) {
  const std::optional<double> lValue = pDS.AsFloat(pField);
  return lValue ? TAtomarFloat::Create(*lValue) : TAtomarFloat{};
}

TAtomarDateTime DateField(const tDBDataset& pDS, const QString& pField) {
  const std::optional<QDateTime> lValue = pDS.AsDateTime(pField);
  return lValue ? TAtomarDateTime::Create(QDateTimeToDateTime(*lValue)) : TAtomarDateTime{};
}

TAtomarString TextField(const tDBDataset& pDS, const QString& pField) {
  const std::optional<QString> lValue = pDS.AsString(pField);
  return lValue ? TAtomarString::Create(*lValue) : TAtomarString{};
}

// Text for the names ending in ".NUMBER": the integer form of the value, where the plain date
// names use ValueAsStrF(false).
QString DateNumber(const TAtomarDateTime& pValue) { return QString::number(pValue.GetAsInteger()); }

}  // namespace

// Assigning a default-constructed header resets every member, vLoaded included, so a member added
// later needs no extra line here.
void TLMRDBHeader::Clear() { *this = TLMRDBHeader(); }

bool TLMRDBHeader::LoadFrom(tDBDataset* pDS) {
  // The pointer can be null when called from LoadFromTable, because GetDataset returns none on an
  // error; it must be tested before the calls on it.
  if (!pDS || !pDS->Active() || pDS->IsEmpty() || pDS->Eof()) return false;
  // All columns are checked before the first assignment, so a failure leaves the previous header
  // whole instead of mixing values of two sources. The loop stops at the first missing column, so
  // only that one is logged.
  for (const QString& lColumn : HeaderColumns()) {
    if (!pDS->FieldExists(lColumn)) {
      TLogInfo::AddLog(QStringLiteral("Header: column missing: ") + lColumn);
      return false;
    }
  }
  vCatalogID = pDS->AsString(QStringLiteral("CatalogID")).value_or(QString());
  vCatalogVersion = FloatField(*pDS, QStringLiteral("CatalogVersion"));
  vSoftwareVersion = FloatField(*pDS, QStringLiteral("SWVersion"));
  vDataVersion = DateField(*pDS, QStringLiteral("DataVersion"));
  vEditorialVersion = DateField(*pDS, QStringLiteral("EditorialVersion"));
  vValidFrom = DateField(*pDS, QStringLiteral("ValidFrom"));
  vValidTo = DateField(*pDS, QStringLiteral("ValidTo"));
  vBaseCurrency = TextField(*pDS, QStringLiteral("BaseCurrency"));
  vDescription = TextField(*pDS, QStringLiteral("Description"));
  vLoaded = true;
  return true;
}

bool TLMRDBHeader::LoadFrom(const TLMRDBHeader* pSource) {
  if (!pSource) return false;
  *this = *pSource;
  return true;
}

bool TLMRDBHeader::LoadFromTable(tDBHandler* pDB, const QString& pTableName) {
  if (!pDB || (!pDB->DatabaseActive() && !pDB->OpenDatabase())) return false;
  // A table name cannot travel as a bound parameter, so it is checked against the schema and
  // quoted before it is joined into the text.
  const QString lTable = pDB->QuotedTableName(pTableName);
  if (lTable.isEmpty()) return false;
  // The descending order puts the highest version on the first row, the one LoadFrom reads: of
  // rows with 1.5 and 2.0, 2.0 is taken. An empty table gives false. The data set is freed on
  // return, after the values have been copied into the members.
  std::unique_ptr<tDBDataset> lDS = pDB->GetDataset(
      QStringLiteral("Select * from ") + lTable + QStringLiteral(" order by CatalogVersion DESC"), dsSQL);
  return LoadFrom(lDS.get());
}

bool TLMRDBHeader::IsEqual(const TLMRDBHeader& pData) const {
  // Versions are compared exactly, without a tolerance, so 2.5 and 2.501 differ. vLoaded is left
  // out too, so a true result does not show that either header was loaded.
  return vCatalogID == pData.vCatalogID && vBaseCurrency.vValue == pData.vBaseCurrency.vValue &&
         vCatalogVersion.vValue == pData.vCatalogVersion.vValue &&
         vSoftwareVersion.vValue == pData.vSoftwareVersion.vValue &&
         vDataVersion.vValue == pData.vDataVersion.vValue &&
         vEditorialVersion.vValue == pData.vEditorialVersion.vValue &&
         vValidFrom.vValue == pData.vValidFrom.vValue && vValidTo.vValue == pData.vValidTo.vValue;
}

bool TLMRDBHeader::GetValueFromDataName(const QString& pValueName, QString& pValue) const {
  // Upper-casing makes this lookup ignore case, unlike IsHeaderDataName: "header.CatalogID" is
  // answered here but is no header name there.
  const QString lName = pValueName.toUpper();
  if (lName == QLatin1String("HEADER.CATALOGID")) {
    pValue = vCatalogID;
  } else if (lName == QLatin1String("HEADER.CATALOGVERSION")) {
    pValue = vCatalogVersion.ValueAsStrF(2);
  } else if (lName == QLatin1String("HEADER.CATALOGVERSION.DIGIT")) {
    // The ".DIGIT" names pass an explicit "." to ValueAsStrF; the plain names leave that argument
    // to its default.
    pValue = vCatalogVersion.ValueAsStrF(2, QStringLiteral("."));
  } else if (lName == QLatin1String("HEADER.SOFTWAREVERSION")) {
    pValue = vSoftwareVersion.ValueAsStrF(2);
  } else if (lName == QLatin1String("HEADER.SOFTWAREVERSION.DIGIT")) {
    pValue = vSoftwareVersion.ValueAsStrF(2, QStringLiteral("."));
  } else if (lName == QLatin1String("HEADER.DATAVERSION")) {
    pValue = vDataVersion.ValueAsStrF(false);
  } else if (lName == QLatin1String("HEADER.DATAVERSION.NUMBER")) {
    pValue = DateNumber(vDataVersion);
  } else if (lName == QLatin1String("HEADER.EDITORIALVERSION")) {
    pValue = vEditorialVersion.ValueAsStrF(false);
  } else if (lName == QLatin1String("HEADER.EDITORIALVERSION.NUMBER")) {
    pValue = DateNumber(vEditorialVersion);
  } else if (lName == QLatin1String("HEADER.VALIDFROM")) {
    pValue = vValidFrom.ValueAsStrF(false);
  } else if (lName == QLatin1String("HEADER.VALIDFROM.NUMBER")) {
    pValue = DateNumber(vValidFrom);
  } else if (lName == QLatin1String("HEADER.VALIDTO")) {
    pValue = vValidTo.ValueAsStrF(false);
  } else if (lName == QLatin1String("HEADER.VALIDTO.NUMBER")) {
    pValue = DateNumber(vValidTo);
  } else if (lName == QLatin1String("HEADER.BASECURRENCY")) {
    pValue = vBaseCurrency.vValue;
  } else if (lName == QLatin1String("HEADER.DESCRIPTION")) {
    pValue = vDescription.vValue;
  } else {
    return false;
  }
  return true;
}

bool TLMRDBHeader::IsHeaderDataName(const QString& pDataName) {
  return pDataName.startsWith(QLatin1String("HEADER."), Qt::CaseSensitive);
}
