/*
 * Drives the export of a cart into a .docx template. PrepareExport starts the source of product
 * pages and asks for the template, RunExport opens it, and ExportData has the merger fill and save
 * it. The merger fetches its values through callbacks into this object, which answers from the
 * cart document, its positions and the product pages. Since ExportData drops the merger at its
 * end, each export needs a new PrepareExport.
 */
#include "exchange/word/SCExportWord.h"

#include <QFileInfo>

#include "carts/SCPositionArticle.h"
#include "carts/SCTemplate.h"
#include "exchange/cart/SCValueLookup.h"
#include "exchange/word/HtmlToDocx.h"
#include "exchange/word/SCProductPages.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"

using FT = TCommonExportTargetFileType;

TSCExportWord::TSCExportWord() = default;

bool TSCExportWord::Init(TLMRBaseDataController* pBaseDataController) {
  vBDC = pBaseDataController;
  return vBDC != nullptr;
}

// A page source set from outside takes precedence and needs no root; otherwise the root from Init
// is required. A false result makes PrepareExport refuse the export.
bool TSCExportWord::StartPages() {
  if (OnGetProductPage) return true;
  if (!vBDC) return false;
  vPages = TSCProductPages::Create(*vBDC);
  return vPages->Init();
}
// Defined here, where TSCProductPages is complete, as unique_ptr needs the full type to delete it.
TSCExportWord::~TSCExportWord() = default;

// Also hands the positions to the base class as its cart; without a document that cart is null.
void TSCExportWord::SetDocument(TSCTemplate* pDocument) {
  vDocument = pDocument;
  SetCart(pDocument ? pDocument->Positions() : nullptr, CartHead());
}

TCommonExportTargetFileTypes TSCExportWord::GetValidFileTypes() const { return {FT::etfDOCX}; }

TCommonExport::TPrepareResult TSCExportWord::PrepareExport() {
  if (!vUi) return prRefused;
  // Our own filler needs no word processor; the pages' source must start.
  const bool lReady = vUi->RunInitialisation(
      LString(QStringLiteral("IDEXPORT_INITIALIZEHEADING"), QString(), QStringLiteral("Initialisierung")),
      LString(QStringLiteral("IDEXPORT_INITIALIZEMESSAGE"), QString(),
              QStringLiteral("Der Export wird initialisiert. Bitte warten...")),
      [this] {
        vWordMerger = std::make_unique<TWordMailMerger>();
        return StartPages() && vWordMerger->IsWordAvailable() && !vWordMerger->WordVersion().isEmpty();
      });
  if (!lReady) return prRefused;

  const FT lType = FT::etfDOCX;
  const std::vector<TCommonExportFileFilter> lFilters = {
      {GetFilterText(lType).section(QLatin1Char('|'), 0, 0), GetFileExtension(lType)}};
  const QString lStored = GetSetting(QString::fromLatin1(kTemplateSetting), QString());
  // Only a stored template that is still there is offered.
  const QString lExisting =
      lStored.isEmpty() || !IsPlainName(lStored) ? QString() : ResolveFileNoCase(vTemplateFolder, lStored);
  const QString lProposed = lExisting.isEmpty() ? QString() : QFileInfo(lExisting).fileName();
  int lFilterIndex = -1;
  for (size_t i = 0; i < lFilters.size(); ++i)
    if (!lProposed.isEmpty() &&
        QLatin1Char('.') + QFileInfo(lProposed).suffix().toUpper() == lFilters[i].Extension)
      lFilterIndex = int(i);
  QString lPath;
  if (!vUi->AskTemplateFile(
          LString(QStringLiteral("IDEXPORT_OpenWordTemplate"), QString(), QStringLiteral("Vorlage öffnen")),
          lFilters, vTemplateFolder, lProposed, lFilterIndex, lPath) ||
      lPath.isEmpty())
    return prCancelled;
  // A dialog may return no usable filter; the first one then decides the extension.
  if (lFilterIndex < 0 || lFilterIndex >= int(lFilters.size())) lFilterIndex = 0;
  // The extension is appended, not exchanged: with ".DOCX", "offer" becomes "offer.DOCX". The
  // lookup without regard to case below can then still find "offer.docx".
  if (QLatin1Char('.') + QFileInfo(lPath).suffix().toUpper() != lFilters[size_t(lFilterIndex)].Extension)
    lPath += lFilters[size_t(lFilterIndex)].Extension;
  // Template names were written for a file system that ignores case.
  const QString lFound = ResolvePathNoCase(lPath);
  // Without a match the chosen path stays as it is, and RunExport fails when it opens it.
  vTemplateFileName = lFound.isEmpty() ? lPath : lFound;
  // Only the name is stored, without its folder, so the next export looks for it in
  // vTemplateFolder.
  SetSetting(QString::fromLatin1(kTemplateSetting), QFileInfo(vTemplateFileName).fileName(), shcUserdata);
  return prGoOn;
}

// A template that cannot be opened also drops the merger, so another try has to begin with
// PrepareExport.
bool TSCExportWord::RunExport() {
  if (!vDocument || !vWordMerger) return false;
  // Opened first: the progress counts the template's blocks.
  if (!vWordMerger->OpenTemplateDoc(vTemplateFileName)) {
    vWordMerger.reset();
    return false;
  }
  return TSCExport::RunExport();
}

// One step for each position in each bookmarked block, and one for the end: two blocks and five
// positions give 2 * 5 + 1 = 11. The bookmarks are known only once the template is open.
int TSCExportWord::GetExportCount() {
  if (!vWordMerger || !vDocument) return 1;
  const int lBlocks =
      (vWordMerger->TemplateContainsBOM() ? 1 : 0) + (vWordMerger->TemplateContainsTechData() ? 1 : 0);
  return lBlocks * int(Positions().size()) + 1;
}

int TSCExportWord::NumPositions() const { return int(vPositions.size()); }

QString TSCExportWord::HeaderValue(const QString& pName) const {
  if (!vDocument) return {};
  return vDocument->GetValueFromName(ExpandDataLanguage(pName, DataLanguageISO()));
}

QString TSCExportWord::PositionValue(int pIndex, const QString& pName) {
  // A changed index moves the progress one step, including the return from the last position of
  // one block to the first of the next.
  if (pIndex != vLastPositionIndex) {
    vLastPositionIndex = pIndex;
    StepProgress();
  }
  if (pIndex < 0 || pIndex >= NumPositions()) return {};
  TSCPositionArticle& lPosition = *vPositions[size_t(pIndex)];
  const QString lName = pName.toUpper();
  // These two names are answered from the product pages, the others from the cart. The first gives
  // the path of the page file, which the merger replaces with the page's content; the second gives
  // "true" or "false", which an IF field can test.
  if (lName != QLatin1String("TECHNICAL_SPECS_HTML") && lName != QLatin1String("TECHNICAL_SPECS_AVAIL"))
    return TSCValueLookup(vDocument, DataLanguageISO()).PositionValue(lPosition, pName, false);
  const QString lMaster = lPosition.CatMasterNode().vValue;
  QString lPage;
  if (!lMaster.isEmpty())
    lPage = OnGetProductPage ? OnGetProductPage(lMaster) : vPages ? vPages->PageOf(lMaster) : QString();
  if (lName == QLatin1String("TECHNICAL_SPECS_HTML")) return lPage;
  return lPage.isEmpty() ? QStringLiteral("false") : QStringLiteral("true");
}

bool TSCExportWord::ExportData() {
  bool lResult = false;
  if (vWordMerger) {
    // The list is fixed and the index reset before the merger starts calling back, so counts and
    // indices agree during the whole fill.
    vPositions = Positions();
    vLastPositionIndex = 0;
    vWordMerger->OnGetNumPositions = [this](TWordMailMerger*) { return NumPositions(); };
    vWordMerger->OnGetHeaderValue = [this](TWordMailMerger*, const QString& pName) {
      return HeaderValue(pName);
    };
    vWordMerger->OnGetValueForPosition = [this](TWordMailMerger*, int pIndex, const QString& pName) {
      return PositionValue(pIndex, pName);
    };
    vWordMerger->OnConvertContent =
        OnConvertContent ? OnConvertContent : TWordContentConverter(ConvertHtmlToDocx);
    if (vWordMerger->DocumentOpen()) {
      lResult = vWordMerger->FillValues();
      StepProgress();
      // Skipped after a failed fill, so a half-filled document is not written.
      if (lResult) lResult = vWordMerger->SaveDocumentAs(TargetFilename());
    }
    if (!lResult) TLogInfo::AddLog(QStringLiteral("Word export failed: ") + vWordMerger->LastError());
  }
  // Dropped only after its last error was logged.
  vWordMerger.reset();
  // The pages' private folder goes with them.
  vPages.reset();
  return lResult;
}
