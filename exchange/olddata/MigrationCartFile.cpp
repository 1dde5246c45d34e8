/*
 * Carries carts of the old data format into the current cart documents. The factory creates a
 * wrapper around a new document of the wanted type; its setters then fill name, folder and header,
 * and Positions gives access to the lines. SaveToXML turns the result into text, which the writer
 * parses again and passes to the cart loader. An empty text stands for failure between these two
 * steps.
 */
#include "exchange/olddata/MigrationCartFile.h"

#include <QFileInfo>

TMigrationSCDocument::TMigrationSCDocument(TMigrationOrderType pType, std::function<QString()> pDataLanguage,
                                           TLangStringHookFunc pLString)
    : vDocument(CreateSCDocument(pType)) {
  // CreateSCDocument can come back empty; the wrapper then exists without a document, which the
  // factory detects through Document().
  if (!vDocument) return;
  vDocument->OnGetDataLangISO = std::move(pDataLanguage);
  vDocument->OnGetLString = std::move(pLString);
  vDocument->SetDataMode(cdmLoad);
}

TMigrationOrderType TMigrationSCDocument::OrderType() const {
  // The cast keeps the bare number, so it holds only while the document's order types are numbered
  // like TMigrationOrderType.
  return vDocument ? TMigrationOrderType(vDocument->OrderType()) : motNone;
}

QString TMigrationSCDocument::Name() const { return vDocument ? vDocument->Name.vValue : QString(); }

void TMigrationSCDocument::SetName(const QString& pValue) {
  if (vDocument) vDocument->Name = TAtomarString::Create(pValue);
}

// The reader hands the cart file's full path; the document keeps the
// folder, so that its Filepath names that file.
void TMigrationSCDocument::SetLocationPath(const QString& pValue) {
  // QFileInfo::path drops the last part: "D:/carts/a.xml" becomes "D:/carts", and a bare file name
  // becomes ".".
  if (vDocument) vDocument->LocationPath = TAtomarString::Create(QFileInfo(pValue).path());
}

// Codes outside 1 to 5, 0 included, become osNone instead of failing the migration.
TSCCartStateType TMigrationSCDocument::StateOfOldCode(qint32 pCode) {
  switch (pCode) {
    case 1:
      return osNew;
    case 2:
      return osComplete;
    case 3:
      return osApproved;
    case 4:
      return osSent;
    case 5:
      return osDone;
    default:
      return osNone;
  }
}

// Fills the fields common to all carts first, then those of the actual header type, found by
// dynamic_cast. A header that is neither offer nor order gets only the common part and, where it
// has them, the addresses.
void TMigrationSCDocument::SetMigratedHeader(const TMigrationCartHeader& pHeader) {
  if (!vDocument) return;
  TSCHeader& lHeader = *vDocument->Header();
  lHeader.CustomerPriceGroup = pHeader.CustomerPriceGroup;
  lHeader.CreatedAt = pHeader.CreatedAt;
  lHeader.LastChangeBy = pHeader.LastChangeBy;
  lHeader.LastChangeAt = pHeader.LastChangeAt;
  lHeader.UsedPLVersion = pHeader.UsedPLVersion;
  lHeader.UsedSWVersion = pHeader.UsedSWVersion;
  lHeader.ProjectID = pHeader.ProjectID;
  lHeader.ProjectInfo = pHeader.ProjectInfo;
  lHeader.CustomerNumber = pHeader.CustomerNumber;
  lHeader.SetListpriceTag(pHeader.ListpriceTag);
  lHeader.State->SetValue(StateOfOldCode(pHeader.State));

  if (auto* lWithAddresses = dynamic_cast<TSCHeaderWithAdresses*>(&lHeader);
      lWithAddresses && pHeader.HasAddresses) {
    lWithAddresses->KorvaneContact = pHeader.KorvaneContact;
    lWithAddresses->CompanyAddress = pHeader.CompanyAddress;
    lWithAddresses->CustomerContact = pHeader.CustomerContact;
    lWithAddresses->DeliveryAddress = pHeader.DeliveryAddress;
  }
  if (auto* lOffer = dynamic_cast<TSCOfferHeader*>(&lHeader)) {
    lOffer->AdditionalCalculationFactor = pHeader.AdditionalCalculationFactor;
  } else if (auto* lOrder = dynamic_cast<TSCOrderHeader*>(&lHeader)) {
    lOrder->OrderDate = pHeader.OrderDate;
    lOrder->ReqDeliveryDate = pHeader.ReqDeliveryDate;
    lOrder->OrderInfo = pHeader.OrderInfo;
  }
}

// Dereferences the document without a test, so it may only be called when Document() is not null;
// the factory hands out no other wrappers.
TSCPositionGroup& TMigrationSCDocument::Positions() { return *vDocument->Positions(); }

QString TMigrationSCDocument::SaveToXML() {
  if (!vDocument) return QString();
  const std::unique_ptr<pugi::xml_document> lXML = vDocument->SaveToXML();
  if (!lXML) return QString();
  // The cart file's own text, so that reading it back keeps the line ends.
  return QString::fromUtf8(TSCLoader::DocumentBytes(*lXML));
}

TMigrationCreateCartFunc MigrationSCDocumentFactory(std::function<QString()> pDataLanguage,
                                                    TLangStringHookFunc pLString) {
  // The hooks are captured by value and copied for each cart, because the returned function can be
  // called many times and may outlive the caller's variables.
  return [pDataLanguage, pLString](TMigrationOrderType pType) -> std::unique_ptr<TMigrationCartDocument> {
    auto lDocument = std::make_unique<TMigrationSCDocument>(pType, pDataLanguage, pLString);
    if (!lDocument->Document()) return nullptr;
    return lDocument;
  };
}

bool TMigrationSCWriter::SaveDataXML(const QString& pXML) {
  if (pXML.isEmpty()) return false;
  pugi::xml_document lXML;
  const QByteArray lBytes = pXML.toUtf8();
  // pugixml drops the XML declaration unless parse_declaration is given. The encoding is fixed
  // because toUtf8 has just produced these bytes, so no detection is needed.
  if (!lXML.load_buffer(lBytes.constData(), size_t(lBytes.size()),
                        pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8))
    return false;
  return vLoader.SaveDataXML(lXML);
}
