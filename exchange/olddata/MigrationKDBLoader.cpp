/*
 * Reads an old customer database and carries its carts, customer numbers, customer part numbers,
 * delivery addresses and customer articles over into the present program. OpenKDB has to succeed
 * in opening the file first, since each step reaches its tables through ExistingTable and the
 * handler in vDB; Init supplies the callbacks, the cart writer and the customer database. A cart
 * goes through MigrateCart, which creates the document and fills header and positions, and then
 * separately through SaveCart, which writes the file. The customer data steps copy row by row into
 * controllers and keep existing entries unless told to overwrite. Inside a step, EMigrationRead
 * carries an unreadable row up to the handler that logs it.
 */
#include "exchange/olddata/MigrationKDBLoader.h"

#include <QFileInfo>
#include <optional>

#include "articles/MetalFactorConstants.h"
#include "articles/MetalFactorController.h"
#include "carts/SCPositionArticle.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/LMRCustomerPartNoController.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// These keys complete column names such as RohBas_AG and also name the metal entries of a
// position, so a new key needs matching columns and a matching metal type.
const QStringList kMetalKeys = {QStringLiteral("AG"), QStringLiteral("AL"), QStringLiteral("CU")};

// Thrown inside a step whose row cannot be read; the step logs its line.
struct EMigrationRead {};

// Throws for a missing column instead of handing on a negative index. Callers therefore have to
// run inside a try block that catches EMigrationRead; only the column must exist, its value may
// still be null.
int RequireField(const tDBDataset& pDS, const QString& pName) {
  const int lIndex = pDS.FieldIndex(pName);
  if (lIndex < 0) throw EMigrationRead();
  return lIndex;
}

QVariant Field(const tDBDataset& pDS, const QString& pName) { return pDS.Value(RequireField(pDS, pName)); }

// Keeps the value as an atomar string, where PlainText below flattens a missing value to the empty
// text.
TAtomarString TextField(const tDBDataset& pDS, const QString& pName) {
  return TAtomarString::Create(Field(pDS, pName));
}

// A plain text: no value gives the empty text.
QString PlainText(const tDBDataset& pDS, const QString& pName) {
  return pDS.AsString(RequireField(pDS, pName)).value_or(QString());
}

// Dates, date texts (the stored ISO form or the user's) and yyyymmdd numbers.
TAtomarDateTime DateField(const tDBDataset& pDS, const QString& pName) {
  // Text is parsed by DBValue first. Only when that gives no valid date does the raw value go on
  // to TAtomarDateTime, which also takes the values that are not text.
  const QVariant lValue = Field(pDS, pName);
  if (lValue.metaType().id() == QMetaType::QString) {
    if (const std::optional<QDateTime> lDate = DBValue::ToDateTime(lValue); lDate && lDate->isValid())
      return TAtomarDateTime::Create(QDateTimeToDateTime(*lDate));
  }
  return TAtomarDateTime::Create(lValue);
}

// A number outside the qint32 range becomes unassigned instead of being cut to a wrong one:
// 3000000000 is above 2147483647 and so counts as no value. A missing column still throws.
TAtomarInteger IntegerField(const tDBDataset& pDS, const QString& pName) {
  const std::optional<qint64> lValue = pDS.AsInteger(RequireField(pDS, pName));
  if (!lValue || *lValue < std::numeric_limits<qint32>::min() || *lValue > std::numeric_limits<qint32>::max())
    return TAtomarInteger();
  return TAtomarInteger::Create(qint32(*lValue));
}

// A whole number the row cannot do without.
qint32 RequiredInteger(const tDBDataset& pDS, const QString& pName) {
  const TAtomarInteger lValue = IntegerField(pDS, pName);
  // Null and out-of-range numbers arrive here alike as unassigned, and both make the row
  // unreadable.
  if (!lValue.vAssigned) throw EMigrationRead();
  return lValue.vValue;
}

// The value of an optional column when it exists and is a number other than
// 0; a column without value counts as 0.
std::optional<double> NonZero(const tDBDataset& pDS, const QString& pName) {
  // Unlike RequireField, a missing column is no error here, so files that lack the column can
  // still be read.
  const int lIndex = pDS.FieldIndex(pName);
  if (lIndex < 0) return std::nullopt;
  const std::optional<double> lValue = pDS.AsFloat(lIndex);
  if (!lValue || *lValue == 0) return std::nullopt;
  return lValue;
}

// The result is a real value even for 0, which is why callers filter their numbers through NonZero
// beforehand.
TAtomarCurrency CurrencyOf(double pValue) { return TAtomarCurrency::Create(Currency::FromDouble(pValue)); }

// A missing column and a null value both give the empty text, so this cannot tell the two apart.
QString OptionalText(const tDBDataset& pDS, const QString& pName) {
  const int lIndex = pDS.FieldIndex(pName);
  return lIndex < 0 ? QString() : pDS.AsString(lIndex).value_or(QString());
}

// TSCOrderState of the old Status column.
qint32 OrderStateOf(const tDBDataset& pDS) {
  // Codes 1 to 5 pass unchanged; null or a code such as 6 becomes 0, the state for none. The
  // column itself must exist.
  const TAtomarInteger lState = IntegerField(pDS, QStringLiteral("Status"));
  return lState.vAssigned && lState.vValue >= 1 && lState.vValue <= 5 ? lState.vValue : 0;
}

// Fills the three parties of an order or offer: the P_ columns give the contact partner, the B_
// columns the company with its contact, the L_ columns the delivery address. Each column is
// required, so a single missing one throws and the whole header is refused.
void ReadCompanyAndContact(const tDBDataset& pDS, TMigrationCartHeader& pHeader) {
  TKorvaneContactPartner& lPartner = pHeader.KorvaneContact;
  lPartner.OrgID = PlainText(pDS, QStringLiteral("P_ORGID"));
  // Trimming removes the joining blank when one of the two names is empty, and leaves an empty
  // text when both are.
  lPartner.Contact = (PlainText(pDS, QStringLiteral("P_Vorname")) + QLatin1Char(' ') +
                      PlainText(pDS, QStringLiteral("P_Name")))
                         .trimmed();
  lPartner.Company1 = PlainText(pDS, QStringLiteral("P_Firma1"));
  lPartner.Company2 = PlainText(pDS, QStringLiteral("P_Firma2"));
  lPartner.Division = PlainText(pDS, QStringLiteral("P_Abteilung"));
  lPartner.CountryCode = PlainText(pDS, QStringLiteral("P_LKZ"));
  lPartner.Street1 = PlainText(pDS, QStringLiteral("P_Adresse1"));
  lPartner.Street2 = PlainText(pDS, QStringLiteral("P_Adresse2"));
  lPartner.ZipCode = PlainText(pDS, QStringLiteral("P_Adresse3"));
  lPartner.City = PlainText(pDS, QStringLiteral("P_Adresse4"));
  lPartner.Phone = PlainText(pDS, QStringLiteral("P_Tel"));
  lPartner.Fax = PlainText(pDS, QStringLiteral("P_FAX"));
  lPartner.EMail = PlainText(pDS, QStringLiteral("P_Info"));

  tCustomerAddress& lCompany = pHeader.CompanyAddress;
  lCompany.AddressType = catCompanyAddress;
  lCompany.Company1 = PlainText(pDS, QStringLiteral("B_Firma"));
  lCompany.Company2 = PlainText(pDS, QStringLiteral("B_Abteilung"));
  lCompany.PointOfDelivery = PlainText(pDS, QStringLiteral("B_LieferOrt"));
  lCompany.CountryCode = PlainText(pDS, QStringLiteral("B_LKZ"));
  lCompany.Street = PlainText(pDS, QStringLiteral("B_Adr1"));
  lCompany.ZipCode = PlainText(pDS, QStringLiteral("B_Adr2"));
  lCompany.City = PlainText(pDS, QStringLiteral("B_Adr3"));

  // The old file has one column for the contact's name, so the whole name goes into Firstname.
  TCustomerContact& lContact = pHeader.CustomerContact;
  lContact.Firstname = PlainText(pDS, QStringLiteral("B_APartner"));
  lContact.Phone = PlainText(pDS, QStringLiteral("B_Tel"));
  lContact.eMail = PlainText(pDS, QStringLiteral("B_EMail"));

  // The delivery address has no contact record of its own here; its contact person is kept in
  // Company3. MigrateDeliveryAddresses places the person in the same field.
  tCustomerAddress& lDelivery = pHeader.DeliveryAddress;
  lDelivery.AddressType = catDeliveryAddress;
  lDelivery.Company1 = PlainText(pDS, QStringLiteral("L_Firma"));
  lDelivery.Company2 = PlainText(pDS, QStringLiteral("L_Abteilung"));
  lDelivery.Company3 = PlainText(pDS, QStringLiteral("L_APartner"));
  lDelivery.PointOfDelivery = PlainText(pDS, QStringLiteral("L_LieferOrt"));
  lDelivery.CountryCode = PlainText(pDS, QStringLiteral("L_LKZ"));
  lDelivery.Street = PlainText(pDS, QStringLiteral("L_Adr1"));
  lDelivery.ZipCode = PlainText(pDS, QStringLiteral("L_Adr2"));
  lDelivery.City = PlainText(pDS, QStringLiteral("L_Adr3"));
}

}  // namespace

TMigrationKDBLoader::TMigrationKDBLoader() = default;

// There is no handler when OpenKDB never ran or could not create one, hence the test.
TMigrationKDBLoader::~TMigrationKDBLoader() {
  if (vDB) vDB->CloseDatabase();
}

// Can be called again with another environment: the delivery class is rebuilt so that it uses the
// new string hook. The result is true only with a customer database. The customer data steps check
// that flag, while opening a file and migrating carts do not depend on it.
bool TMigrationKDBLoader::Init(const TMigrationKDBEnvironment& pEnvironment) {
  vEnv = pEnvironment;
  vDeliveryClass = tDeliveryClass(false, vEnv.OnGetLString);
  vInitialized = vEnv.CustomerDBBackend != nullptr;
  return vInitialized;
}

// Without the callback the language is empty, and descriptions are stored under that empty key.
QString TMigrationKDBLoader::DataLangISO() const {
  return vEnv.OnGetDataLangISO ? vEnv.OnGetDataLangISO() : QString();
}

void TMigrationKDBLoader::Progress() {
  if (FOnProgress) FOnProgress(this);
}

// The empty text stands for no handler, a closed database and a missing table alike, so callers
// need just one test. Otherwise the name comes back quoted and can go straight into SQL.
QString TMigrationKDBLoader::ExistingTable(const QString& pTable) {
  if (!vDB || !vDB->DatabaseActive() || !vDB->TableExists(pTable)) return QString();
  return vDB->QuotedTableName(pTable);
}

// ---- opening ----------------------------------------------------------------

bool TMigrationKDBLoader::OpenKDB(const QString& strKDBFilename) {
  // Everything known of the previous file is dropped before the new one is touched, so a failed
  // opening leaves no carts, counts or type of the former file behind.
  vKDBFile = strKDBFilename;
  vKDBType = mktUnknown;
  vCartInfo.clear();
  vCustomerNumbersCount = 0;
  vCustomerPartNumbersCount = 0;
  vDeliveryAddressCount = 0;
  vCustomerArticleCount = 0;
  if (vDB) vDB->CloseDatabase();
  vDB.reset();

  // Read-only: no journal, no upgrade and no write ever reaches the old file.
  vDB = tDBHandler::CreateDBHandlerFromType(strKDBFilename, dtADOACC);
  if (!vDB) return false;
  // Set before OpenDatabase, so that the file is opened in this mode from the start.
  vDB->SetReadOnly(true);
  // The order matters: a path that is no file never reaches OpenDatabase, and ReadKDBInfo needs
  // the open database. After a failure the handler stays in vDB until the next OpenKDB or the
  // destructor closes it.
  if (!QFileInfo(strKDBFilename).isFile() || !vDB->OpenDatabase() || !ReadKDBInfo()) return false;

  // The result is kept back until the counts are read. A file without carts thus returns false,
  // but its customer numbers, addresses and articles are still counted and can be migrated.
  const bool lResult = ReadCartInfo();
  vCustomerNumbersCount =
      GetTableCount(QStringLiteral("Kundennummern"), QStringLiteral("Error in GetCustNoCount."));
  vCustomerPartNumbersCount =
      GetTableCount(QStringLiteral("Kundenerzeugnisnummern"), QStringLiteral("Error in GetCustPartNoCount."));
  vDeliveryAddressCount =
      GetTableCount(QStringLiteral("KundenAdressen"), QStringLiteral("Error in GetDeliveryAddressCount."));
  vCustomerArticleCount =
      GetTableCount(QStringLiteral("Preisliste"), QStringLiteral("Error in GetCustArticleCount."));
  return lResult;
}

// Decides whether the file is a customer database at all. Only the first row in descending
// PLVersion order counts: Typ 4 is a customer database, 5 an archive. An empty table, a null or
// another number leaves mktUnknown, and OpenKDB refuses the file.
bool TMigrationKDBLoader::ReadKDBInfo() {
  const QString lTable = ExistingTable(QStringLiteral("Header"));
  if (lTable.isEmpty()) return false;
  const QString lVersion = vDB->QuotedFieldName(QStringLiteral("Header"), QStringLiteral("PLVersion"));
  const QString lTyp = vDB->QuotedFieldName(QStringLiteral("Header"), QStringLiteral("Typ"));
  // QuotedFieldName answers with an empty text for a column it cannot give, so this test keeps
  // broken SQL from being sent.
  if (lVersion.isEmpty() || lTyp.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Error in ReadKDBInfo."));
    return false;
  }
  auto lDS = vDB->GetForwardDataset(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 DESC").arg(lTyp, lTable, lVersion), dsSQL);
  if (!lDS || lDS->Failed()) {
    TLogInfo::AddLog(QStringLiteral("Error in ReadKDBInfo."));
    return false;
  }
  if (!lDS->Eof()) {
    const std::optional<qint64> lKind = lDS->AsInteger(0);
    // Comparing the optional directly covers null as well: an empty optional equals neither
    // number.
    if (lKind == 4) vKDBType = mktKDB;
    if (lKind == 5) vKDBType = mktKDBArchive;
  }
  return vKDBType != mktUnknown;
}

// Fills vCartInfo with one entry for each row of the cart query, ordered by kind and ID. OpenKDB
// has emptied the list before; this method only appends.
bool TMigrationKDBLoader::ReadCartInfo() {
  if (ExistingTable(QStringLiteral("Header")).isEmpty()) return false;
  const QString lHeads = ExistingTable(QStringLiteral("Auftragskopf"));
  if (lHeads.isEmpty()) return false;
  const QString lID = vDB->QuotedFieldName(QStringLiteral("Auftragskopf"), QStringLiteral("ID"));
  const QString lTyp = vDB->QuotedFieldName(QStringLiteral("Auftragskopf"), QStringLiteral("Typ"));
  if (lID.isEmpty() || lTyp.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Error in ReadCartInfo."));
    return false;
  }
  // Carts without a folder row are listed too; a file without any folder
  // table lists its carts without folders.
  QString lSQL;
  // The three folder columns are looked up only when the folder table exists. One empty name among
  // them is enough to choose the query without folders below.
  const QString lTree = ExistingTable(QStringLiteral("AuftragsTreeDef"));
  const QString lName = lTree.isEmpty()
                            ? QString()
                            : vDB->QuotedFieldName(QStringLiteral("AuftragsTreeDef"), QStringLiteral("Name"));
  const QString lTreeTyp =
      lTree.isEmpty() ? QString()
                      : vDB->QuotedFieldName(QStringLiteral("AuftragsTreeDef"), QStringLiteral("Typ"));
  const QString lParent =
      lTree.isEmpty() ? QString()
                      : vDB->QuotedFieldName(QStringLiteral("AuftragsTreeDef"), QStringLiteral("Parent"));
  if (!lName.isEmpty() && !lTreeTyp.isEmpty() && !lParent.isEmpty()) {
    // ID and kind are both part of the match, because an offer and an order may carry the same ID.
    // The left join keeps carts without a folder; a cart with two matching folder rows would be
    // listed twice.
    lSQL = QStringLiteral(
               "SELECT k.%1, k.%2, t.%3 FROM %4 k LEFT JOIN %5 t ON t.%6 = k.%1 AND t.%7 = k.%2 "
               "ORDER BY k.%2, k.%1")
               .arg(lID, lTyp, lParent, lHeads, lTree, lName, lTreeTyp);
  } else {
    // The constant NULL takes the place of the folder, so the loop can read column 2 whichever
    // query ran.
    lSQL = QStringLiteral("SELECT %1, %2, NULL FROM %3 ORDER BY %2, %1").arg(lID, lTyp, lHeads);
  }
  auto lDS = vDB->GetForwardDataset(lSQL, dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(QStringLiteral("Error in ReadCartInfo."));
    return false;
  }
  bool lAny = false;
  for (; !lDS->Eof(); lDS->Next()) {
    // Set before the kind is checked: rows that are skipped for a missing kind still count as
    // found.
    lAny = true;
    const std::optional<qint64> lKind = lDS->AsInteger(1);
    if (!lKind) continue;
    auto lItem = std::make_unique<TMigrationShoppingCartItem>();
    lItem->CartName = lDS->AsString(0).value_or(QString());
    // An unknown kind such as 7 is listed as motNone. MigrateCart refuses such an entry later,
    // because CreateCart makes no document for it.
    lItem->CartType = OrderTypeFromOldKind(*lKind);
    const QString lFolder = lDS->AsString(2).value_or(QString());
    // Each ":0" is cut out wherever it stands in the folder text, so "Offers:0" becomes "Offers".
    // Without a folder CartSubfolder keeps its initial value.
    if (!lFolder.isEmpty()) lItem->CartSubfolder = QString(lFolder).remove(QStringLiteral(":0"));
    vCartInfo.push_back(std::move(lItem));
  }
  // The loop may also end because reading broke off, so only this check tells a complete list from
  // a partial one. Entries read up to then stay in vCartInfo.
  if (lDS->Failed()) {
    TLogInfo::AddLog(QStringLiteral("Error in ReadCartInfo."));
    return false;
  }
  // A cart table without rows gives false, but no log line.
  return lAny;
}

// A missing table is normal for an old file and counts as 0 without a log line; pErrorLine is
// written only when the query itself fails.
qint32 TMigrationKDBLoader::GetTableCount(const QString& pTable, const QString& pErrorLine) {
  const QString lTable = ExistingTable(pTable);
  if (lTable.isEmpty()) return 0;
  // GetDataset is used where RecordCount is asked for, here and for the cart header; the row loops
  // take the forward dataset.
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT COUNT(*) AS Num FROM %1").arg(lTable), dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(pErrorLine);
    return 0;
  }
  if (lDS->RecordCount() != 1 || lDS->FieldCount() != 1) return 0;
  return qint32(lDS->AsInteger(QStringLiteral("Num")).value_or(0));
}

// ---- names and types ------------------------------------------------------------

QString TMigrationKDBLoader::CartDocumentName(const QString& pOldID) {
  QString lName;
  lName.reserve(pOldID.size());
  for (const QChar lChar : pOldID) {
    // Control characters (NUL, line breaks) cannot stand in a file name either.
    const bool lBad = QStringLiteral("\\/:*?\"<>|").contains(lChar) || lChar.unicode() < 0x20;
    // One character replaces one character, so "A/B:1" becomes "A_B_1". Different IDs can end in
    // the same name, as "A/B" and "A:B" both do; SaveCart can then pick a free file name.
    lName.append(lBad ? QLatin1Char('_') : lChar);
  }
  // An empty name or one of dots only names a hidden file (".order") that no
  // cart list shows; so does any name with leading dots.
  qsizetype lDots = 0;
  while (lDots < lName.size() && lName[lDots] == QLatin1Char('.')) ++lDots;
  // Covers the empty ID too, where both numbers are 0. The result is a single underscore, however
  // many dots there were.
  if (lDots == lName.size()) return QStringLiteral("_");
  // Each leading dot is replaced by itself: "..x" becomes "__x". Dots further on are kept.
  return QString(lDots, QLatin1Char('_')) + lName.mid(lDots);
}

// The two numberings differ in orders and offers: old kind 1 is an offer, which is 2 here, and old
// kind 2 is an order, which is 1 here. Templates are 3 in both. A raw number must therefore go
// through this method, never straight into a cart type.
qint32 TMigrationKDBLoader::OrderTypeFromOldKind(qint64 pOldKind) {
  switch (pOldKind) {
    case 1:
      return motOffer;
    case 2:
      return motOrder;
    case 3:
      return motTemplate;
    default:
      return motNone;
  }
}

// The inverse of OrderTypeFromOldKind for the three cart types, used to select the rows in the old
// tables. Anything else gives 0.
qint32 TMigrationKDBLoader::OldKindFromOrderType(qint32 pOrderType) {
  switch (pOrderType) {
    case motOrder:
      return 2;
    case motOffer:
      return 1;
    case motTemplate:
      return 3;
    default:
      return 0;
  }
}

// Joins folder, name and the extension of the cart type; the name "A_1" of an order ends as
// "A_1.order". The name is taken as it is, so callers clean it with CartDocumentName first. A type
// without a file form gives an empty path.
QString TMigrationKDBLoader::MakeFilepath(qint32 pOrderType, const QString& pFolder, const QString& pName) {
  QString lExtension;
  switch (pOrderType) {
    case motOrder:
      lExtension = QStringLiteral(".order");
      break;
    case motOffer:
      lExtension = QStringLiteral(".offer");
      break;
    case motTemplate:
      lExtension = QStringLiteral(".template");
      break;
    default:
      return QString();
  }
  return WithTrailingSlash(pFolder) + pName + lExtension;
}

// ---- carts ----------------------------------------------------------------------

std::unique_ptr<TMigrationCartDocument> TMigrationKDBLoader::CreateCart(qint32 pCartType) {
  // Only the three real cart types pass, which also makes the cast to the enum below sound for a
  // plain number from a cart list.
  if (pCartType != motOrder && pCartType != motOffer && pCartType != motTemplate) return nullptr;
  if (!vEnv.OnCreateCart) return nullptr;
  return vEnv.OnCreateCart(TMigrationOrderType(pCartType));
}

std::unique_ptr<TSCPositionArticle> TMigrationKDBLoader::CreatePosition(TMigrationCartDocument&) {
  return std::make_unique<TSCPositionArticle>();
}

// Builds the cart in memory; nothing is written until SaveCart. The document in pSCTemplate is
// replaced at once, and after a failure in the header or the positions it stays there partly
// filled. Callers have to go by the result, not by whether the pointer is set.
bool TMigrationKDBLoader::MigrateCart(qint32 pCartType, const QString& pCartName,
                                      std::unique_ptr<TMigrationCartDocument>& pSCTemplate) {
  pSCTemplate = CreateCart(pCartType);
  if (!pSCTemplate) return false;
  pSCTemplate->SetName(CartDocumentName(pCartName));
  // The old ID itself, unchanged, selects the rows.
  const qint32 lOldKind = OldKindFromOrderType(pCartType);
  // The header comes first, and its failure spares reading the positions.
  if (!MigrateCartHeader(pCartName, lOldKind, *pSCTemplate)) return false;
  return MigrateCartPositions(pCartName, lOldKind, *pSCTemplate);
}

// Finds the one header row of the cart and passes it to ReadHeaderFields. The old ID is used
// unchanged, since the cleaned document name may differ from what the table holds.
bool TMigrationKDBLoader::MigrateCartHeader(const QString& pOldID, qint32 pOldKind,
                                            TMigrationCartDocument& pSCTemplate) {
  const QString lTable = ExistingTable(QStringLiteral("Auftragskopf"));
  if (lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateCartHeader at item ") + pOldID;
  const QString lID = vDB->QuotedFieldName(QStringLiteral("Auftragskopf"), QStringLiteral("ID"));
  const QString lTyp = vDB->QuotedFieldName(QStringLiteral("Auftragskopf"), QStringLiteral("Typ"));
  if (lID.isEmpty() || lTyp.isEmpty()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  // ID and kind are bound as parameters, so quotation marks in an old ID do no harm; only quoted
  // table and column names are put into the text.
  auto lDS =
      vDB->GetDataset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?").arg(lTable, lID, lTyp),
                      dsSQL, {pOldID, pOldKind});
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  // The cart must be unique: no row and several rows are both refused, without a log line.
  if (lDS->RecordCount() != 1) return false;
  try {
    return ReadHeaderFields(*lDS, pSCTemplate);
  } catch (const EMigrationRead&) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
}

// All values are gathered in a local header and handed over in one go at the end. When a required
// column is missing, the exception leaves before that and the document's header stays as it was.
bool TMigrationKDBLoader::ReadHeaderFields(const tDBDataset& pDS, TMigrationCartDocument& pSCTemplate) {
  TMigrationCartHeader lHeader;
  lHeader.CustomerPriceGroup = TextField(pDS, QStringLiteral("UsedKPGruppe"));
  lHeader.CreatedAt = DateField(pDS, QStringLiteral("CreatedAt"));
  lHeader.LastChangeBy = TextField(pDS, QStringLiteral("LastChangeBy"));
  lHeader.LastChangeAt = DateField(pDS, QStringLiteral("LastChangeAt"));
  lHeader.UsedPLVersion = TextField(pDS, QStringLiteral("PLVersion"));
  lHeader.UsedSWVersion = TextField(pDS, QStringLiteral("SWVersion"));
  lHeader.ProjectID = TextField(pDS, QStringLiteral("Projektbezeichnung"));
  lHeader.ProjectInfo = TextField(pDS, QStringLiteral("Projektbemerkungen"));
  lHeader.CustomerNumber = TextField(pDS, QStringLiteral("Kundennummer"));
  // The same tag is the price type under which ReadPositionPrices stores the ListPrice column.
  lHeader.ListpriceTag = QStringLiteral("LP2");
  lHeader.State = OrderStateOf(pDS);

  // The document's own type decides which further columns are required. A template therefore loads
  // even when the address, factor and date columns are missing.
  const TMigrationOrderType lType = pSCTemplate.OrderType();
  if (lType == motOrder || lType == motOffer) {
    lHeader.HasAddresses = true;
    ReadCompanyAndContact(pDS, lHeader);
  }
  if (lType == motOffer) {
    lHeader.AdditionalCalculationFactor = TAtomarFloat::Create(Field(pDS, QStringLiteral("Zuschlagsfaktor")));
  } else if (lType == motOrder) {
    lHeader.OrderDate = DateField(pDS, QStringLiteral("Auftragsdatum"));
    lHeader.ReqDeliveryDate = DateField(pDS, QStringLiteral("Wunschliefertermin"));
    lHeader.OrderInfo = TextField(pDS, QStringLiteral("Bemerkung"));
  }
  pSCTemplate.SetMigratedHeader(lHeader);
  return true;
}

// Reads the positions in the order of their numbers and sorts them into the groups of the
// document's tree. One unreadable row ends the whole cart with false; the positions appended
// before it remain in the document.
bool TMigrationKDBLoader::MigrateCartPositions(const QString& pOldID, qint32 pOldKind,
                                               TMigrationCartDocument& pSCTemplate) {
  const QString lTable = ExistingTable(QStringLiteral("Auftragspositionen"));
  if (lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateCartPositions at item ") + pOldID;
  const QString lID = vDB->QuotedFieldName(QStringLiteral("Auftragspositionen"), QStringLiteral("ID"));
  const QString lTyp = vDB->QuotedFieldName(QStringLiteral("Auftragspositionen"), QStringLiteral("Typ"));
  const QString lNumber =
      vDB->QuotedFieldName(QStringLiteral("Auftragspositionen"), QStringLiteral("Positionsnummer"));
  if (lID.isEmpty() || lTyp.isEmpty() || lNumber.isEmpty()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  auto lDS = vDB->GetForwardDataset(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY %4").arg(lTable, lID, lTyp, lNumber),
      dsSQL, {pOldID, pOldKind});
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  TSCPositionGroup& lRoot = pSCTemplate.Positions();
  int lRead = 0;
  for (; !lDS->Eof(); lDS->Next()) {
    std::unique_ptr<TSCPositionArticle> lPosition = CreatePosition(pSCTemplate);
    try {
      // A position that could not be created is treated like an unreadable row, so both end in the
      // same handler.
      if (!lPosition || !ReadPositionFields(*lDS, *lPosition)) throw EMigrationRead();
    } catch (const EMigrationRead&) {
      TLogInfo::AddLog(lErrorLine);
      return false;
    }
    // Grouped in every caller; the group text stays in GroupInfo as well.
    const QString lGroupName = lPosition->GroupInfo().vAssigned ? lPosition->GroupInfo().vValue : QString();
    TSCPositionGroup* lGroup = &lRoot;
    if (!lGroupName.isEmpty()) {
      // The group is looked up before it is created, so rows with the same text share one group
      // even when they are not adjacent. With the texts "A", none and "A" in rows 1 to 3, group
      // "A" holds 1 and 3, and row 2 goes to the root.
      lGroup = lRoot.FindGroupFromName(lGroupName);
      if (!lGroup) lGroup = lRoot.CreatePositionGroup(lGroupName);
      // When no group can be created the position goes to the root group instead of being lost.
      if (!lGroup) lGroup = &lRoot;
    }
    // Ownership passes to the group here; lPosition is empty afterwards.
    lGroup->Append(std::move(lPosition));
    ++lRead;
  }
  if (lDS->Failed()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  // A cart without any position counts as not migrated, though nothing is logged.
  return lRead > 0;
}

// Copies one row into a position. The position number and the quantity must hold a usable number;
// for the other columns read through the required helpers it is enough that they exist. Metal and
// price columns are mostly optional and are handled by the three methods called at the end.
bool TMigrationKDBLoader::ReadPositionFields(const tDBDataset& pDS, TSCPositionArticle& pPosition) {
  pPosition.SetGroupInfo(TextField(pDS, QStringLiteral("Grouping")));
  pPosition.SetPosNumber(RequiredInteger(pDS, QStringLiteral("Positionsnummer")));
  pPosition.SetPartNo(tPartNoRec::Create(PlainText(pDS, QStringLiteral("MLFB"))));
  pPosition.SetPartNoBase(tPartNoRec::Create(PlainText(pDS, QStringLiteral("Rumpf"))));
  pPosition.SetEAN(TextField(pDS, QStringLiteral("EAN")));
  pPosition.SetCommodityCode(TextField(pDS, QStringLiteral("StatWarennummer")));
  pPosition.SetCustPartNo(TextField(pDS, QStringLiteral("KdSachNr")));
  pPosition.SetMinOrderQty(IntegerField(pDS, QStringLiteral("MinBM")));
  pPosition.SetPosQty(RequiredInteger(pDS, QStringLiteral("Menge")));
  pPosition.SetListCode(TextField(pDS, QStringLiteral("LKZ")));
  pPosition.SetPriceGroup(TextField(pDS, QStringLiteral("PGruppe")));
  pPosition.SetProductGroup(TextField(pDS, QStringLiteral("FabGruppe")));
  pPosition.SetReqDeliveryDate(DateField(pDS, QStringLiteral("PosWunschliefertermin")));

  // Read through Field first, so a missing rebate column refuses the row; NonZero alone would pass
  // over it.
  const QVariant lRebate1 = Field(pDS, QStringLiteral("Rabatt1"));
  const QVariant lRebate2 = Field(pDS, QStringLiteral("Rabatt2"));
  // One rebate other than 0 is enough to set a manual condition, and then both values are taken: 5
  // and 0 give Condition1 5 and Condition2 0. With two zeros the position's condition is left
  // alone.
  if (NonZero(pDS, QStringLiteral("Rabatt1")) || NonZero(pDS, QStringLiteral("Rabatt2"))) {
    // The condition is changed in a local object and takes effect only when it is set again below.
    TLMRConditionData lCondition = pPosition.ManualCondition();
    lCondition.LOADED = true;
    lCondition.MANUAL = true;
    lCondition.Condition1 = TAtomarFloat::Create(lRebate1);
    lCondition.Condition2 = TAtomarFloat::Create(lRebate2);
    pPosition.SetManualCondition(lCondition);
  }

  pPosition.Description().SetLangText(DataLangISO(), TextField(pDS, QStringLiteral("Beschreibung")));
  pPosition.SetCustomerText(TextField(pDS, QStringLiteral("BeschreibungKunde")));
  pPosition.SetFreeText(TextField(pDS, QStringLiteral("BeschreibungKlartext")));
  pPosition.SetECCN(TextField(pDS, QStringLiteral("ECCN")));
  pPosition.SetAL(TextField(pDS, QStringLiteral("AL")));
  // The days of the class in the form positions keep them (on request:
  // unassigned); no class leaves the delivery time unassigned.
  const QString lDeliveryClass = PlainText(pDS, QStringLiteral("Lieferzeitklasse")).trimmed();
  if (lDeliveryClass.isEmpty()) {
    pPosition.SetDeliveryTime(TAtomarInteger());
  } else {
    // The member serves as a converter and is set anew for each row that has a class. The text
    // must be set before the number is asked for.
    vDeliveryClass.SetAsString(lDeliveryClass);
    pPosition.SetDeliveryTime(vDeliveryClass.asInteger());
  }
  // The old column has no unit of its own here, so kilograms are given with the value.
  pPosition.Weight().LoadFromSource(TAtomarFloat::Create(Field(pDS, QStringLiteral("Gewicht"))),
                                    TAtomarString::Create(QStringLiteral("KG")));
  pPosition.SetRoHS(DateField(pDS, QStringLiteral("RoHS")));
  pPosition.SetRPProd(TextField(pDS, QStringLiteral("RPProd")));
  pPosition.SetPQty(IntegerField(pDS, QStringLiteral("PE")));
  pPosition.SetPQtyUnit(TextField(pDS, QStringLiteral("ME")));
  pPosition.MetalData().FlagRawMatAbs = TextField(pDS, QStringLiteral("RohABS"));
  pPosition.MetalData().MetalFactor = TextField(pDS, QStringLiteral("RohstoffCode"));

  // Each metal has its own set of columns. The raw material entry and the notation are separate
  // parts of the metal data, filled by separate passes.
  for (const QString& lMetal : kMetalKeys) ReadRawMatEntry(pDS, pPosition, lMetal);
  for (const QString& lMetal : kMetalKeys) ReadMetalNotation(pDS, pPosition, lMetal);
  return ReadPositionPrices(pDS, pPosition);
}

// Collects weight, base notation and percent key of one metal in a local entry, and loads it into
// the position only when it holds something. Missing columns and zeros simply leave their part of
// the entry unset.
void TMigrationKDBLoader::ReadRawMatEntry(const tDBDataset& pDS, TSCPositionArticle& pPosition,
                                          const QString& pMetal) {
  tRawMatEntry lEntry(pMetal);
  if (const std::optional<double> lBase = NonZero(pDS, QStringLiteral("RohBas_") + pMetal))
    lEntry.BaseNotation = CurrencyOf(*lBase);
  if (const std::optional<double> lWeight = NonZero(pDS, QStringLiteral("RohGew_") + pMetal))
    lEntry.Weight().SetValue(TAtomarFloat::Create(*lWeight));
  tRawMatEntryPercentData* lPercent = lEntry.GetPercentData(1);
  // Cleared first, so that a key counts only when the row really gives one.
  lPercent->PercentKey = TAtomarInteger();
  const std::optional<double> lKey = NonZero(pDS, QStringLiteral("RohPROZ_") + pMetal);
  // The bounds make the conversion to qint32 valid. Fractions are cut off, so 12.7 gives 12, while
  // 0.5 is below 1 and gives no key.
  if (lKey && *lKey >= 1 && *lKey <= std::numeric_limits<qint32>::max())
    lPercent->PercentKey = TAtomarInteger::Create(qint32(*lKey));
  // The mapper is optional. It is asked only with an assigned key, and without a match the base
  // notation and threshold of the percent data stay as they are.
  if (vEnv.PercentKeyMapper && lPercent->PercentKey.vAssigned) {
    if (const TMFPercentDataEntry* lMapped = vEnv.PercentKeyMapper->GetDataForPercentMapping(
            lPercent->PercentKey.vValue, OptionalText(pDS, QStringLiteral("MLFB")), pMetal)) {
      lPercent->BaseNotation = TAtomarCurrency::Create(lMapped->BaseNotation());
      lPercent->BaseTreshold = TAtomarCurrency::Create(lMapped->BaseTreshold());
    }
  }
  // Leaving here keeps the position's own metal entry untouched instead of loading an empty one
  // over it.
  if (!lEntry.Assigned()) return;
  if (tRawMatEntry* lTarget = pPosition.MetalData().GetRawMatEntryFromKey(pMetal))
    lTarget->LoadFromSource(lEntry);
}

// Builds the price notation of one metal from its time stamp and base price. The notation is
// stored even when both columns are missing or 0, so the position still gets the price base in
// grams.
void TMigrationKDBLoader::ReadMetalNotation(const tDBDataset& pDS, TSCPositionArticle& pPosition,
                                            const QString& pMetal) {
  const TMetalType lType = GetMetalType(pMetal);
  TMetalNotation lNotation = TMetalNotation::Create(lType, pMetal);
  if (const std::optional<double> lStamp = NonZero(pDS, QStringLiteral("RPCalc_") + pMetal))
    lNotation.TimeStamp = *lStamp;
  if (const std::optional<double> lPrice = NonZero(pDS, QStringLiteral("RohPriceBase_") + pMetal)) {
    lNotation.Price = Currency::FromDouble(*lPrice);
    // Marks the price as not entered by hand; set only together with a price from the row.
    lNotation.ManualSet = false;
  }
  // The price base is the amount of metal the price refers to: 1000 grams are 1 kilogram for
  // silver, 100000 grams are 100 kilograms for copper and aluminium.
  if (lType == rmtAG) lNotation.PriceBaseInGrams = 1000;
  if (lType == rmtAL || lType == rmtCU || lType == rmtPB) lNotation.PriceBaseInGrams = 100000;
  if (lType == rmtAU) lNotation.PriceBaseInGrams = 1;
  pPosition.MetalData().SetMetalNotationByString(pMetal, lNotation);
}

// Turns the price columns of a row into price entries of the position, using one currency, price
// quantity and unit for all of them. A column that is missing, null or 0 creates no entry: a row
// with only ListPrice 12.5 ends with the single price type "LP2".
bool TMigrationKDBLoader::ReadPositionPrices(const tDBDataset& pDS, TSCPositionArticle& pPosition) {
  struct TPriceColumn {
    const char* Column;
    const char* PriceType;
    bool Calculated;
  };
  // Pairs each old column with its price type. Only the list price is marked as not calculated. A
  // further price column needs just another row in this table.
  static constexpr TPriceColumn kColumns[] = {
      {"CustomerPriceNoRMat_pPC", "CP", true},
      {"CustomerPriceWithRMat_pPC", "CPMS", true},
      {"ListPrice", "LP2", false},
      {"RawMatSurcharge_pPC", "MS", true},
      {"RohPrice_AG", "MSAG", true},
      {"RohPrice_AL", "MSAL", true},
      {"RohPrice_CU", "MSCU", true},
  };
  // Gives an empty value for a missing column instead of throwing, so a file without a currency
  // column still loads its prices.
  const auto lOptional = [&pDS](const QString& pName) {
    const int lIndex = pDS.FieldIndex(pName);
    return lIndex < 0 ? QVariant() : pDS.Value(lIndex);
  };
  const TAtomarString lCurrency = TAtomarString::Create(lOptional(QStringLiteral("Waehrung")));
  const TAtomarInteger lPriceQty = TAtomarInteger::Create(lOptional(QStringLiteral("PE")));
  const TAtomarString lUnit = TAtomarString::Create(lOptional(QStringLiteral("ME")));
  for (const TPriceColumn& lColumn : kColumns) {
    const std::optional<double> lPrice = NonZero(pDS, QString::fromLatin1(lColumn.Column));
    if (!lPrice) continue;
    pPosition.Prices().CreatePriceData(QString::fromLatin1(lColumn.PriceType), lCurrency, lPriceQty, lUnit,
                                       lColumn.Calculated, TAtomarInteger::Create(1),
                                       TAtomarInteger::Create(1), CurrencyOf(*lPrice), false, false);
  }
  // Absent prices are no error, so this never refuses a position.
  return true;
}

// Writes one finished cart into the target folder. A missing document or one of type motNone gives
// false without a log line; other failures are logged with the cart's name.
bool TMigrationKDBLoader::SaveCart(TMigrationCartDocument* pSCTemplate, const QString& strTargetFolder,
                                   bool bRenameIfExists) {
  bool lResult = false;
  if (pSCTemplate && pSCTemplate->OrderType() != motNone) {
    const QString lName = pSCTemplate->Name();
    // The name is cleaned again, because the document passed in need not come from MigrateCart.
    QString lPath = MakeFilepath(pSCTemplate->OrderType(), strTargetFolder, CartDocumentName(lName));
    // Without bRenameIfExists the path stays as it is, and the writer then replaces the cart data
    // in the file already there.
    if (bRenameIfExists && QFileInfo::exists(lPath)) lPath = GetFreeFilename(lPath);
    // Names from old data never leave the target folder.
    if (!IsPlainName(QFileInfo(lPath).fileName())) {
      TLogInfo::AddLog(QStringLiteral("Error in SaveCart at item ") + lName);
    } else {
      // Path and name are set before SaveToXML is called, so that the document already carries the
      // final name when a free file name was chosen.
      pSCTemplate->SetLocationPath(lPath);
      pSCTemplate->SetName(ExtractFilenameOnly(lPath, false));
      if (vEnv.CartWriter) {
        vEnv.CartWriter->SetFilename(lPath);
        // SaveToXML gives an empty text when the document could not be written whole;
        // TMigrationSCWriter refuses that, and the result stays false.
        if (vEnv.CartWriter->Active()) lResult = vEnv.CartWriter->SaveDataXML(pSCTemplate->SaveToXML());
        // The empty name closes the cart file, after a failed save as well. Without it the file
        // would stay open in the shared writer.
        vEnv.CartWriter->SetFilename(QString());
      }
      if (!lResult) TLogInfo::AddLog(QStringLiteral("Error in SaveCart at item ") + pSCTemplate->Name());
    }
  }
  // Reported once for each call, also for a cart that could not be saved, so a progress display
  // keeps step with the number of carts.
  Progress();
  return lResult;
}

// ---- customer data -------------------------------------------------------------

bool TMigrationKDBLoader::MigrateCustomerNumbers(bool bOverwriteExisting) {
  // Copies number and price group of each row. An existing number is kept and counts as success
  // unless bOverwriteExisting is set. The first failed save ends the run; rows stored before it
  // are not taken back here. The other customer data steps follow the same pattern.
  const QString lTable = ExistingTable(QStringLiteral("Kundennummern"));
  if (!vInitialized || lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateCustomerNumbers.");
  const QString lNumber = vDB->QuotedFieldName(QStringLiteral("Kundennummern"), QStringLiteral("KdNr"));
  const QString lGroup = vDB->QuotedFieldName(QStringLiteral("Kundennummern"), QStringLiteral("KdPg"));
  if (lNumber.isEmpty() || lGroup.isEmpty()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  auto lDS = vDB->GetForwardDataset(
      QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(lNumber, lGroup, lTable), dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  TLMRCustomerBaseDataController lCustomers(vEnv.CustomerDBBackend);
  bool lAny = false;
  for (; !lDS->Eof(); lDS->Next()) {
    lAny = true;
    const TCustomerNumber lData(lDS->AsString(0).value_or(QString()), lDS->AsString(1).value_or(QString()));
    bool lOk = true;
    if (lCustomers.CustomerNumberExists(lData.Number())) {
      // Overwriting means deleting and then saving. When the delete fails the save is not tried,
      // and the step ends below.
      if (bOverwriteExisting)
        lOk = lCustomers.DeleteCustomerNumber(lData.Number()) &&
              lCustomers.SaveCustomerNumber(lData.Number(), lData);
    } else {
      lOk = lCustomers.SaveCustomerNumber(lData.Number(), lData);
    }
    // Called before the result is checked, so the failing row is reported as well.
    Progress();
    if (!lOk) {
      TLogInfo::AddLog(lErrorLine);
      return false;
    }
  }
  if (lDS->Failed()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  // An empty table gives false, although nothing went wrong and nothing is logged.
  return lAny;
}

bool TMigrationKDBLoader::MigrateCustomerPartNumbers(bool bOverwriteExisting) {
  const QString lTable = ExistingTable(QStringLiteral("Kundenerzeugnisnummern"));
  if (!vInitialized || lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateCustomerPartNumbers.");
  QStringList lColumns;
  // The order of the names fixes the column indexes 0 to 2 that the loop below reads by.
  for (const char* lName : {"PartNo", "CustPartNo", "CustText"}) {
    lColumns << vDB->QuotedFieldName(QStringLiteral("Kundenerzeugnisnummern"), QString::fromLatin1(lName));
    if (lColumns.last().isEmpty()) {
      TLogInfo::AddLog(lErrorLine);
      return false;
    }
  }
  auto lDS = vDB->GetForwardDataset(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                                        .arg(lColumns[0], lColumns[1], lColumns[2], lTable),
                                    dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  TLMRCustomerPartNoController lPartNos(vEnv.CustomerDBBackend);
  bool lAny = false;
  for (; !lDS->Eof(); lDS->Next()) {
    lAny = true;
    // The constructor takes the customer's number first and the article second, so columns 1 and 0
    // are swapped on purpose.
    const TLMRCustomerPartNo lData(lDS->AsString(1).value_or(QString()), lDS->AsString(0).value_or(QString()),
                                   lDS->AsString(2).value_or(QString()));
    bool lOk = true;
    // Three cases follow. The same pair is stored again only when overwriting. An article without
    // any customer number gets the new one. An article with another number, say "K1" where the row
    // has "K2", keeps "K1" unless overwriting is allowed; the skipped row still counts as success.
    if (lPartNos.CustomerPartNoExists(lData.PartNo, lData.CustomerPartNo)) {
      if (bOverwriteExisting)
        lOk = lPartNos.RemoveCustomerPartNo(lData.PartNo, lData.CustomerPartNo) &&
              lPartNos.AddCustomerPartNo(lData);
    } else if (bOverwriteExisting || !lPartNos.CustomerPartNoExists(lData.PartNo, QString())) {
      // Storing replaces the article's number: another one already there
      // stays unless the user asked to overwrite.
      lOk = lPartNos.AddCustomerPartNo(lData);
    }
    Progress();
    if (!lOk) {
      TLogInfo::AddLog(lErrorLine);
      return false;
    }
  }
  if (lDS->Failed()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  return lAny;
}

bool TMigrationKDBLoader::MigrateDeliveryAddresses(bool bOverwriteExisting,
                                                   const QString& strCustomerNumber) {
  // The rows are all stored under this one customer number, so without it there is nothing to
  // attach them to.
  if (strCustomerNumber.isEmpty()) return false;
  const QString lTable = ExistingTable(QStringLiteral("KundenAdressen"));
  if (!vInitialized || lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateDeliveryAddresses.");
  const QString lKey = vDB->QuotedFieldName(QStringLiteral("KundenAdressen"), QStringLiteral("KeyID"));
  if (lKey.isEmpty()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  auto lDS = vDB->GetForwardDataset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(lTable, lKey), dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  TLMRCustomerBaseDataController lCustomers(vEnv.CustomerDBBackend);
  bool lAny = false;
  // The try block surrounds the loop, so a missing column in a row ends the whole step. A failed
  // save joins the same path by throwing, and one handler logs for both.
  try {
    for (; !lDS->Eof(); lDS->Next()) {
      lAny = true;
      // The old KeyID becomes the address ID, and the existence check below goes by it. Running
      // the migration again for the same customer therefore meets the same entries.
      tCustomerAddress lAddress(strCustomerNumber, PlainText(*lDS, QStringLiteral("KeyID")),
                                catDeliveryAddress);
      lAddress.Company1 = PlainText(*lDS, QStringLiteral("Firma"));
      lAddress.Company2 = PlainText(*lDS, QStringLiteral("Abteilung"));
      lAddress.Company3 = PlainText(*lDS, QStringLiteral("APartner"));
      lAddress.CountryCode = PlainText(*lDS, QStringLiteral("LKZ"));
      lAddress.Street = PlainText(*lDS, QStringLiteral("Adr1"));
      lAddress.ZipCode = PlainText(*lDS, QStringLiteral("Adr2"));
      lAddress.City = PlainText(*lDS, QStringLiteral("Adr3"));
      lAddress.PointOfDelivery = PlainText(*lDS, QStringLiteral("LieferOrt"));
      bool lOk = true;
      if (lCustomers.CustomerAddressIDExists(strCustomerNumber, lAddress.ID)) {
        if (bOverwriteExisting)
          lOk = lCustomers.DeleteCustomerDeliveryAddress(strCustomerNumber, lAddress.ID) &&
                lCustomers.SaveCustomerAddress(strCustomerNumber, lAddress.ID, lAddress);
      } else {
        lOk = lCustomers.SaveCustomerAddress(strCustomerNumber, lAddress.ID, lAddress);
      }
      Progress();
      if (!lOk) throw EMigrationRead();
    }
  } catch (const EMigrationRead&) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  if (lDS->Failed()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  return lAny;
}

// Passes each old price list row to the article target from the environment, without which the
// step is refused. Articles the catalogue already knows are left out, so that only the customer's
// own ones are stored.
bool TMigrationKDBLoader::MigrateCustomerArticles(bool bOverwriteExisting) {
  const QString lTable = ExistingTable(QStringLiteral("Preisliste"));
  if (!vInitialized || !vEnv.CustomerArticles || lTable.isEmpty()) return false;
  const QString lErrorLine = QStringLiteral("Error in MigrateCustomerArticles.");
  const QString lKey = vDB->QuotedFieldName(QStringLiteral("Preisliste"), QStringLiteral("MLFB"));
  if (lKey.isEmpty()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  auto lDS = vDB->GetForwardDataset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(lTable, lKey), dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  TMigrationCustomerArticleTarget& lTarget = *vEnv.CustomerArticles;
  bool lAny = false;
  for (; !lDS->Eof(); lDS->Next()) {
    lAny = true;
    TMigrationCustomerArticle lArticle;
    // Read ahead of the try block so that the handler can name the article. The column is known to
    // exist, as its quoted name was checked above.
    lArticle.PartNo = lDS->AsString(lDS->FieldIndex(QStringLiteral("MLFB"))).value_or(QString());
    try {
      const QString lPE = PlainText(*lDS, QStringLiteral("PE")).trimmed();
      bool lNumber = false;
      // An empty or unreadable price unit counts as 1. The codes 2, 3 and 4 then become 10, 100
      // and 1000, and none of these results matches a later test. Other numbers, such as 5, are
      // taken as the quantity itself.
      qint32 lQty = lPE.isEmpty() ? 1 : lPE.toInt(&lNumber);
      if (!lPE.isEmpty() && !lNumber) lQty = 1;
      // The old price unit codes.
      if (lQty == 2) lQty = 10;
      if (lQty == 3) lQty = 100;
      if (lQty == 4) lQty = 1000;
      lArticle.PriceQty = lQty;
      lArticle.PriceQtyUnit = TextField(*lDS, QStringLiteral("ME"));
      lArticle.ListCodes = TextField(*lDS, QStringLiteral("LKZ"));
      lArticle.PriceGroupRegional = TextField(*lDS, QStringLiteral("PGruppe"));
      lArticle.SalesFAGR = TextField(*lDS, QStringLiteral("FabGruppe"));
      lArticle.ECCN = TextField(*lDS, QStringLiteral("ECCN"));
      lArticle.AL = TextField(*lDS, QStringLiteral("AL"));
      lArticle.ListPrice = TAtomarCurrency::Create(Field(*lDS, QStringLiteral("LPreis")));
      // A row without a list price is stored as a price on request. It has to be marked as
      // assigned too, or it would look like a price that was never set.
      if (!lArticle.ListPrice.vAssigned) {
        lArticle.ListPrice.vAssigned = true;
        lArticle.ListPrice.vOnRequest = true;
      }
      lArticle.ShortDesc = TextField(*lDS, QStringLiteral("ShortDesc"));
    } catch (const EMigrationRead&) {
      TLogInfo::AddLog(QStringLiteral("Error at migration of customer article \"") + lArticle.PartNo +
                       QLatin1Char('"'));
    }
    bool lOk = true;
    // Rows without a number and catalogue articles are passed over without an error. They still
    // count as found, so a price list made up of such rows returns true.
    if (!lArticle.PartNo.isEmpty() && !lTarget.IsCatalogArticle(lArticle.PartNo)) {
      if (lTarget.CustomerArticleExists(lArticle.PartNo)) {
        if (bOverwriteExisting)
          lOk = lTarget.DeleteCustomerArticle(lArticle.PartNo) && lTarget.SaveCustomerArticle(lArticle);
      } else {
        lOk = lTarget.SaveCustomerArticle(lArticle);
      }
    }
    Progress();
    if (!lOk) {
      TLogInfo::AddLog(lErrorLine);
      return false;
    }
  }
  if (lDS->Failed()) {
    TLogInfo::AddLog(lErrorLine);
    return false;
  }
  return lAny;
}
