/*
 * Brings positions or whole carts from files into a cart. For table files the base ImportData
 * provides the cart, sets it to load mode and calls the derived ImportIntoCart, which declares its
 * columns and gives ReadRows a function that turns one row into a position. ReadRows drives the
 * reader, keeps the line counts and recalculates the cart at the end. The imports of a cart
 * document and of an old database replace ImportData and produce a complete cart. New carts are
 * handed to the controller vSCC after their content has been read, so a failed read leaves none
 * behind.
 */
#include "exchange/cart/SCImport.h"

#include <QFileInfo>
#include <cmath>
#include <pugixml.hpp>

#include "articles/LMRMetalFactorController.h"
#include "articles/PartNoNormalizer.h"
#include "carts/SCController.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCXmlEntries.h"
#include "customers/CustomerDataController.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"
#include "exchange/table/WorkbookDBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/values/ValueConversion.h"

using FT = TCommonImportSourceFileType;
using R = TCommonImportResultType;

// ---- workbook sheet choice -----------------------------------------------------

bool TImportSourceFormatConverterADOExcelSCIMP::StartImport() {
  // A first start without a table only opens the workbook.
  SetTablename(QString());
  // The result is not looked at; the handler's state below decides whether the workbook is open.
  TImportSourceFormatConverterADO::StartImport();
  auto* lBook = dynamic_cast<tWorkbookDBHandler*>(DBHandler());
  if (!lBook || !lBook->DatabaseActive()) return false;
  QString lTable;
  // The first name that exists wins, so a workbook with both "Positions" and "Data" is read from
  // "Data". Without any of the three, the first sheet is taken.
  for (const char* lName : {"Data", "Auftragspositionen", "Positions"})
    if (lBook->TableExists(QString::fromLatin1(lName))) {
      lTable = QString::fromLatin1(lName);
      break;
    }
  if (lTable.isEmpty() && !lBook->SheetNames().isEmpty()) lTable = lBook->SheetNames().first();
  if (lTable.isEmpty()) return false;
  SetTablename(lTable);
  // The second start, now with a table name, goes through the Excel class, whereas the first one
  // called its ADO base directly.
  return TImportSourceFormatConverterADOExcel::StartImport();
}

// ---- base ------------------------------------------------------------------------

TSCImport::TSCImport() = default;
TSCImport::~TSCImport() = default;

std::unique_ptr<tPartNoNormalizerTemplate> TSCImport::CreateNormalizer() const {
  return std::make_unique<tPartNoNormalizer>();
}

// The normalizer is made on first use and kept. An empty record means that the number could not be
// read; callers test for this and fall back to the number as given.
tPartNoRec TSCImport::NormalizedPartNo(const tPartNoRec& pPartNo) const {
  if (!vPartNoNormalizer) const_cast<TSCImport*>(this)->vPartNoNormalizer = CreateNormalizer();
  if (!vPartNoNormalizer || !vPartNoNormalizer->LoadNumber(pPartNo)) return {};
  return vPartNoNormalizer->ReadableNumber();
}

// Splits the text into number and options before normalizing. If that yields nothing, the whole
// text becomes the part number, so an unknown article is kept rather than lost.
tPartNoRec TSCImport::PartNoFromText(const QString& pText) const {
  const tPartNoRec lSplit =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pText),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pText), QString());
  tPartNoRec lResult = NormalizedPartNo(lSplit);
  if (lResult.GetCompleteNumber().isEmpty()) lResult = tPartNoRec::Create(pText);
  return lResult;
}

// Workbooks get the reader that picks its own sheet. As the base's creation is passed by for them,
// the source path is set here.
std::unique_ptr<TImportSourceFormatConverter> TSCImport::CreateImportBuilder(FT pType) {
  if (pType != FT::esfXLS) return TCommonImport::CreateImportBuilder(pType);
  auto lBuilder = std::make_unique<TImportSourceFormatConverterADOExcelSCIMP>();
  lBuilder->SetSourcePath(SourceFilename());
  return lBuilder;
}

// The caller owns the returned viewer, which the controller does not list yet. The cart is in load
// mode from the start; null means that there is no controller or that no cart came from the
// dialog.
std::unique_ptr<TShoppingCartViewer> TSCImport::NewCart(const std::vector<qint32>& pTypes) {
  if (!vSCC) return nullptr;
  TSCOrderTypes lTypes;
  lTypes.vAllowedCartType = pTypes;
  std::unique_ptr<TShoppingCartViewer> lViewer = vSCC->NewCartFromDialog(ParentForm, lTypes);
  if (lViewer && lViewer->SCData()) lViewer->SCData()->SetDataMode(cdmLoad);
  return lViewer;
}

// Ownership goes to the controller, and vSCV keeps the plain pointer it returns. When saving
// fails, the cart is still shown and stays open, but the import reports false.
bool TSCImport::KeepNewCart(std::unique_ptr<TShoppingCartViewer> pViewer) {
  if (!vSCC || !pViewer) return false;
  TShoppingCartViewer* lViewer = vSCC->AddSCViewer(std::move(pViewer));
  vSCV = lViewer;
  if (!lViewer) return false;
  const bool lSaved = lViewer->Cart()->SaveCart();
  if (!lSaved) TLogInfo::AddLog(QStringLiteral("cart import: the new cart could not be saved"));
  lViewer->ShowForm();
  return lSaved;
}

// Works on the cart already set or, without one, on a new cart that lNew owns until KeepNewCart
// takes it. vSCV is just a pointer to either.
bool TSCImport::ImportData() {
  std::unique_ptr<TShoppingCartViewer> lNew;
  if (!vSCV) {
    lNew = NewCart({kSCTypeOrder, kSCTypeOffer, kSCTypeTemplate});
    vSCV = lNew.get();
  }
  if (!vSCV || !vSCV->SCData()) return false;
  // Positions go in without change stamps, so no automatic save writes a
  // cart whose import fails half way.
  const TSCCartDataMode lMode = vSCV->SCData()->DataMode();
  vSCV->SCData()->SetDataMode(cdmLoad);
  const bool lResult = ImportIntoCart();
  // On success ReadRows has already switched the cart to work mode; a failure gives it back the
  // mode it had before.
  if (!lResult && vSCV->SCData()) vSCV->SCData()->SetDataMode(lMode);
  if (!lNew) return lResult;
  if (!lResult) {
    // The half-filled new cart goes away unsaved.
    vSCV = nullptr;
    // vSCV had to be cleared before this return, because lNew destroys the viewer here and the
    // pointer would dangle.
    return false;
  }
  return KeepNewCart(std::move(lNew));
}

// Relies on ImportData having checked that vSCV and its cart exist, as do the row functions.
std::unique_ptr<TSCPositionArticle> TSCImport::NewPosition() const {
  return vSCV->SCData()->Positions()->CreatePositionArticleObject();
}

// Keeps the file's number if it is positive and still free. With two rows numbered 10, the first
// stays 10 and the second gets a new number, as do rows with a missing, zero, negative or
// unreadable one.
qint32 TSCImport::PositionNumber(const QVariant& pPosNo) const {
  TSCPositionGroup* lRoot = vSCV->SCData()->Positions();
  bool lOK = false;
  const qint32 lNumber = pPosNo.isValid() ? pPosNo.toInt(&lOK) : 0;
  if (lOK && lNumber > 0 && !lRoot->PosNumberExists(lNumber)) return lNumber;
  return lRoot->GetNewValidPosNum();
}

// Anything that is no usable quantity counts as 1: a missing cell, 0, -3, "abc", or 3000000000,
// which exceeds the 32-bit limit of 2147483647.
qint32 TSCImport::Quantity(const QVariant& pQty) {
  if (!pQty.isValid() || pQty.isNull()) return 1;
  bool lOK = false;
  const qlonglong lValue = pQty.toLongLong(&lOK);
  return lOK && lValue > 0 && lValue <= std::numeric_limits<qint32>::max() ? qint32(lValue) : 1;
}

// The columns must be declared on the reader before this call. pRow returns false to stop the
// whole import, or sets its flag to pass over a row. Ten rows of which two are skipped give 10
// lines read, 8 added and no error.
bool TSCImport::ReadRows(const TRowFunc& pRow, int pHeaderRows) {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!lReader || !lReader->StartImport()) {
    // The reader is ended after a failed start too, as the start may have got part of the way.
    if (lReader) lReader->EndImport();
    return false;
  }
  bool lResult = true;
  // Head rows are dropped; a sheet that ends before them is no failure.
  for (int i = 0; lResult && i < pHeaderRows && !lReader->Eof(); ++i) lResult = lReader->ReadColData();
  while (lResult && !lReader->Eof()) {
    if (!lReader->ReadColData()) {
      lResult = false;
      break;
    }
    // Counted after the read succeeded, so a row the reader cannot deliver appears neither as read
    // nor as an error.
    ++vLinesRead;
    bool lSkipped = false;
    if (!pRow(*lReader, lSkipped)) {
      ++vLinesError;
      lResult = false;
    } else if (!lSkipped) {
      ++vLinesAdded;
    }
  }
  // The loops leave by their condition or a break, never by a return, so this one call ends the
  // reader in every case.
  lReader->EndImport();
  if (!lResult) return false;
  TSCTemplate* lCart = vSCV->SCData();
  // A number the catalogue does not know stays in the cart as an unknown
  // article, as when it is put into a cart by hand; the import holds.
  if (!lCart->RecalcPositions(TSCRecalcFlags{rfReloadData, rfReloadConditions, rfCalculateMetalSurcharges,
                                             rfCalculateCustomerPrices}))
    TLogInfo::AddLog(QStringLiteral("cart import: not every position of %1 was found in the catalogue")
                         .arg(SourceFilename()));
  // Set last, so that the recalculation also runs in load mode.
  lCart->SetDataMode(cdmWork);
  return true;
}

// ---- list file -------------------------------------------------------------------

TCommonImportSourceFileTypes TSCImportListfile::GetValidFileTypes() const {
  return {FT::esfCSV, FT::esfTXT, FT::esfXLS, FT::esfMDB};
}

// All line ends are first brought to a single LF and then widened. Replacing LF directly would
// turn an existing CR LF into CR CR LF.
QString TSCImportListfile::WithCRLF(const QString& pText) {
  QString lText = pText;
  lText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  lText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return lText;
}

// Builds real groups from the "Grouping" column and numbers the positions itself, as this list has
// no column for position numbers.
bool TSCImportListfile::ImportIntoCart() {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!lReader) return false;
  lReader->ClearColumnList();
  lReader->AddColumn(QStringLiteral("MLFB"), QStringLiteral("MLFB"), TImportDataType::dtText);
  lReader->AddColumn(QStringLiteral("Qty"), QStringLiteral("Qty"), TImportDataType::dtInteger);
  lReader->AddColumn(QStringLiteral("Freetext"), QStringLiteral("Freetext"), TImportDataType::dtText);
  lReader->AddColumn(QStringLiteral("Grouping"), QStringLiteral("Grouping"), TImportDataType::dtText);
  return ReadRows([this](TImportSourceFormatConverter& r, bool& pSkipped) {
    const QString lNumber = r.GetData(QStringLiteral("MLFB")).toString().trimmed();
    // A row without a part number is skipped, not treated as an error, so blank lines do not stop
    // the import.
    if (lNumber.isEmpty()) {
      pSkipped = true;
      return true;
    }
    TSCPositionGroup* lRoot = ShoppingCart()->SCData()->Positions();
    auto lPosition = NewPosition();
    lPosition->SetPartNo(PartNoFromText(lNumber));
    // The number comes from the root even when the position goes into a group below it.
    lPosition->SetPosNumber(lRoot->GetNewValidPosNum());
    lPosition->SetPosQty(Quantity(r.GetData(QStringLiteral("Qty"))));
    lPosition->SetFreeText(TAtomarString::Create(WithCRLF(r.GetData(QStringLiteral("Freetext")).toString())));
    const QString lGroupName = r.GetData(QStringLiteral("Grouping")).toString();
    TSCPositionGroup* lGroup = lRoot;
    if (!lGroupName.isEmpty()) {
      lPosition->SetGroupInfo(TAtomarString::Create(lGroupName));
      // Searching before creating lets rows with the same group name share one group, which is
      // made when its first row is met.
      lGroup = lRoot->FindGroupFromName(lGroupName);
      if (!lGroup) lGroup = lRoot->CreatePositionGroup(lGroupName);
      if (!lGroup) return false;
    }
    // A negative result means that the position was not taken, which ends the import.
    return lGroup->Append(std::move(lPosition)) >= 0;
  });
}

// ---- position list ---------------------------------------------------------------

TCommonImportSourceFileTypes TSCImportPosList::GetValidFileTypes() const {
  return {FT::esfCSV, FT::esfTXT, FT::esfXLS, FT::esfMDB};
}

// Differs from the list file import in two ways: a position number in the file is kept where
// possible, and the group name is merely noted on the position, which itself goes directly below
// the root.
bool TSCImportPosList::ImportIntoCart() {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!lReader) return false;
  lReader->ClearColumnList();
  lReader->AddColumn(QStringLiteral("MLFB"), QStringLiteral("MLFB"), TImportDataType::dtText);
  lReader->AddColumn(QStringLiteral("Qty"), QStringLiteral("Qty"), TImportDataType::dtInteger);
  lReader->AddColumn(QStringLiteral("Freetext"), QStringLiteral("Freetext"), TImportDataType::dtText);
  lReader->AddColumn(QStringLiteral("Grouping"), QStringLiteral("Grouping"), TImportDataType::dtText);
  lReader->AddColumn(QStringLiteral("PosNo"), QStringLiteral("PosNo"), TImportDataType::dtInteger);
  return ReadRows([this](TImportSourceFormatConverter& r, bool& pSkipped) {
    const QString lNumber = r.GetData(QStringLiteral("MLFB")).toString().trimmed();
    if (lNumber.isEmpty()) {
      pSkipped = true;
      return true;
    }
    auto lPosition = NewPosition();
    lPosition->SetPartNo(PartNoFromText(lNumber));
    lPosition->SetPosNumber(PositionNumber(r.GetData(QStringLiteral("PosNo"))));
    lPosition->SetPosQty(Quantity(r.GetData(QStringLiteral("Qty"))));
    // A missing or null cell leaves the new position's own text in place, while an empty text that
    // is not null is set.
    const QVariant lText = r.GetData(QStringLiteral("Freetext"));
    if (lText.isValid() && !lText.isNull()) lPosition->SetFreeText(TAtomarString::Create(lText.toString()));
    const QVariant lGroup = r.GetData(QStringLiteral("Grouping"));
    if (lGroup.isValid() && !lGroup.isNull())
      lPosition->SetGroupInfo(TAtomarString::Create(lGroup.toString()));
    return ShoppingCart()->SCData()->Positions()->Append(std::move(lPosition)) >= 0;
  });
}

// ---- VSR sheet -------------------------------------------------------------------

TCommonImportSourceFileTypes TSCImportVSR::GetValidFileTypes() const { return {FT::esfXLS}; }

// Declares thirteen text columns named F1 to F13, of which F1, F3, F5, F6 and F7 are used. The 4
// passed to ReadRows drops the first four rows the reader delivers, so the fifth is the first to
// become a position.
bool TSCImportVSR::ImportIntoCart() {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!lReader) return false;
  lReader->ClearColumnList();
  for (int i = 1; i <= 13; ++i)
    lReader->AddColumn(QStringLiteral("F%1").arg(i),
                       i == 1 ? QStringLiteral("Kopf") : QStringLiteral("F%1").arg(i),
                       TImportDataType::dtText);
  return ReadRows(
      [this](TImportSourceFormatConverter& r, bool& pSkipped) {
        const tPartNoRec lRead =
            tPartNoRec::Create(r.GetData(QStringLiteral("F3")).toString().trimmed(),
                               r.GetData(QStringLiteral("F6")).toString().trimmed(), QString());
        // Number and options are tested together; a row is skipped when both are blank.
        if (lRead.GetCompleteNumber().trimmed().isEmpty()) {
          pSkipped = true;
          return true;
        }
        tPartNoRec lPartNo = NormalizedPartNo(lRead);
        // The fallback keeps number and options in separate parts, as they come from two columns
        // and need no splitting.
        if (lPartNo.GetCompleteNumber().isEmpty()) lPartNo = lRead;
        auto lPosition = NewPosition();
        lPosition->SetPartNo(lPartNo);
        lPosition->SetPosNumber(PositionNumber(r.GetData(QStringLiteral("F1"))));
        // The quantity column is read as text, so blanks are removed before the conversion.
        lPosition->SetPosQty(Quantity(r.GetData(QStringLiteral("F7")).toString().trimmed()));
        const QVariant lText = r.GetData(QStringLiteral("F5"));
        if (lText.isValid() && !lText.isNull())
          lPosition->SetFreeText(TAtomarString::Create(lText.toString()));
        return ShoppingCart()->SCData()->Positions()->Append(std::move(lPosition)) >= 0;
      },
      4);
}

// ---- whole cart document -----------------------------------------------------------

TCommonImportSourceFileTypes TSCImportComplete::GetValidFileTypes() const { return {FT::esfXML}; }

// Replaces the row-wise import. The file, its nesting and its cart type are checked before the
// user is asked for a new cart, so an unsuitable file opens no dialog.
bool TSCImportComplete::ImportData() {
  // No table reader reads XML; that is no failure of its own, the outcome
  // is this import's.
  vImportResult = R::cirNOK;
  if (SourceFileType() != FT::esfXML) return false;
  pugi::xml_document lXML;
  const QByteArray lPath = QFile::encodeName(SourceFilename());
  // The order matters: the size is tested before load_file, so a file above the limit is never
  // read into memory.
  if (!QFileInfo(SourceFilename()).isFile() ||
      QFileInfo(SourceFilename()).size() > TSCLoader::kMaxDataXMLSize || !lXML.load_file(lPath.constData())) {
    TLogInfo::AddLog(QStringLiteral("cart import: %1 is no cart document").arg(SourceFilename()));
    return false;
  }
  if (CartXMLTooDeep(lXML)) {
    TLogInfo::AddLog(QStringLiteral("cart import: %1 is nested deeper than %2 levels; not imported")
                         .arg(SourceFilename())
                         .arg(kMaxCartXMLDepth));
    return false;
  }
  const qint32 lType = TSCTemplate::GetOrderTypeFromXML(lXML);
  // Order and template are the ends of the accepted range, both included.
  if (lType < kSCTypeOrder || lType > kSCTypeTemplate) return false;
  // The document's own type is the one choice offered, and the check after it makes sure that the
  // cart really has that type before content is loaded.
  std::unique_ptr<TShoppingCartViewer> lNew = NewCart({lType});
  if (!lNew || !lNew->SCData() || lNew->SCData()->OrderType() != lType) return false;
  TSCTemplate* lCart = lNew->SCData();
  // Kept across LoadFrom so that the new cart retains the name and location it was created with,
  // whatever the document contains.
  const TAtomarString lName = lCart->Name;
  const TAtomarString lPath2 = lCart->LocationPath;
  if (!lCart->LoadFrom(lXML)) return false;
  lCart->Name = lName;
  lCart->LocationPath = lPath2;
  // NewCart left the cart in load mode; it has to be in work mode before KeepNewCart saves it.
  lCart->SetDataMode(cdmWork);
  return KeepNewCart(std::move(lNew));
}

// ---- old customer database -----------------------------------------------------------

TCommonImportSourceFileTypes TSCImportOldKDB::GetValidFileTypes() const { return {FT::esfMDB}; }

// Gives the loader what it needs from the base data; the customer data controller is required, the
// metal factors are optional. The environment points to vWriter and to the root controller, so the
// loader must not outlive either. Null means that something required is missing or Init failed.
std::unique_ptr<TMigrationKDBLoader> TSCImportOldKDB::CreateLoader() {
  TLMRBaseDataController* lRoot = SCC() ? SCC()->BasedataController() : nullptr;
  if (!lRoot || !lRoot->CustomerDataController()) return nullptr;
  TMigrationKDBEnvironment lEnv;
  lEnv.CustomerDBBackend = lRoot->CustomerDataController()->DBBackend();
  if (lRoot->MetalFactorController())
    lEnv.PercentKeyMapper = &lRoot->MetalFactorController()->PercentKeyMapper();
  lEnv.OnGetDataLangISO = [lRoot] { return lRoot->CurrentDataLanguage(); };
  lEnv.OnGetLString = OnGetLString;
  lEnv.OnCreateCart = MigrationSCDocumentFactory(lEnv.OnGetDataLangISO, OnGetLString);
  lEnv.CartWriter = &vWriter;
  auto lLoader = std::make_unique<TMigrationKDBLoader>();
  if (!lLoader->Init(lEnv)) return nullptr;
  return lLoader;
}

// Migrates one cart out of an old database, saves it as a file in the folder for its type and then
// opens that file like any other cart. Each step needs the one before it, and the first failure
// ends the import.
bool TSCImportOldKDB::ImportData() {
  std::unique_ptr<TMigrationKDBLoader> lLoader = CreateLoader();
  if (!lLoader || !SCC()) return false;
  lLoader->OpenKDB(SourceFilename());
  if (lLoader->KDBType() == mktUnknown) return false;
  // Without a selection callback nothing is chosen, which ends the import just as a cancelled
  // selection does.
  const TMigrationShoppingCartItem* lItem =
      OnSelectCart ? OnSelectCart(ParentForm, lLoader->CartInfo()) : nullptr;
  if (!lItem) return false;
  std::unique_ptr<TMigrationCartDocument> lDocument;
  if (!lLoader->MigrateCart(lItem->CartType, lItem->CartName, lDocument) || !lDocument) return false;
  const QString lFolder = SCC()->GetShoppingcartBasePath(lDocument->OrderType());
  if (lFolder.isEmpty() || !lLoader->SaveCart(lDocument.get(), lFolder, true)) return false;
  // Type, folder and name must be those of the saved document, since the viewer is created from
  // this path.
  const QString lFile = TMigrationKDBLoader::MakeFilepath(lDocument->OrderType(), lFolder, lDocument->Name());
  std::unique_ptr<TShoppingCartViewer> lViewer = SCC()->CreateSCViewer(lFile);
  if (!lViewer) return false;
  TShoppingCartViewer* lOpen = SCC()->AddSCViewer(std::move(lViewer));
  SetShoppingCart(lOpen);
  if (!lOpen) return false;
  lOpen->ShowForm();
  return true;
}

// ---- configurator transfer file ------------------------------------------------------

TCommonImportSourceFileTypes TSCImportConfigurator::GetValidFileTypes() const { return {FT::esfTXT}; }

// Asks nobody: the source is the transfer file already named. It is cleared first, so that a
// missing file does not leave an earlier source in force.
bool TSCImportConfigurator::AskSourceFile() {
  SetSource(QString(), FT::esfNone);
  if (vTransferFile.isEmpty() || !QFileInfo(vTransferFile).isFile()) return false;
  SetSource(vTransferFile, FT::esfTXT);
  return true;
}

// Fixes the format for the transfer file: tab-divided fields, no text delimiter and no heading, so
// the first line is already data. A builder that is no CSV reader is refused.
bool TSCImportConfigurator::SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder, FT) {
  auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(pBuilder);
  if (!lText) return false;
  lText->SetUsedTextDelimiter(QString());
  lText->SetUsedFieldDivider(QStringLiteral("\t"));
  lText->SetWithHeader(false);
  // Uses the separator from the reader's own format settings, so numbers are split by the same
  // rule that later converts them.
  lText->SetUsedDecimalSeparator(QString(lText->FormatSettings().DecimalSeparator));
  lText->SetUseTextDelimiterForAllFields(false);
  return true;
}
