/*
 * Drives an export from the question for a target file to the running of the concrete export's
 * rows. GO calls PrepareExport, AskTargetFile, CreateExportBuilder and RunExport in this order,
 * and a cancel or refusal in the first two ends it. AskTargetFile leaves path, type and replace
 * flag in the members from which the writer is then set up. The type table supplies extensions and
 * filter texts, and the hooks supply texts and settings, with the caller's default when a reading
 * hook is unbound.
 */
#include "exchange/table/CommonExport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "exchange/table/ExportTargetFormatConverterADO.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"

using FT = TCommonExportTargetFileType;

namespace {

struct TypeInfo {
  FT Type;
  const char* Extension;
  const char* FilterKey;
  const char* DefaultFilter;
};

// Extensions stand here in upper case with their dot, because GetFileTypeFromExt compares the
// upper-cased input with them. ".xlsx" gives etfXLS, while ".xls" or "csv" without the dot gives
// etfNone.
const TypeInfo kTypes[] = {
    {FT::etfCSV, ".CSV", "IDEXPORT_CSVTarget", "CSV (*.CSV)|*.CSV|"},
    {FT::etfTXT, ".TXT", "IDEXPORT_TextTarget", "Text (*.TXT)|*.TXT|"},
    {FT::etfXLS, ".XLSX", "IDEXPORT_XLSTarget", "Excel (*.XLSX)|*.XLSX|"},
    {FT::etfMDB, ".MDB", "IDEXPORT_MDBTarget", "Access 2000 (*.MDB)|*.MDB|"},
    {FT::etfXML, ".XML", "IDEXPORT_XMLTarget", "XML (*.XML)|*.XML|"},
    {FT::etfZIP, ".ZIP", "IDEXPORT_ZIPTarget", "Archiv (*.ZIP)|*.ZIP|"},
    {FT::etfDOC, ".DOC", "IDEXPORT_DOCTarget", "Word 97-2003 (*.DOC)|*.DOC|"},
    {FT::etfDOCX, ".DOCX", "IDEXPORT_DOCXTarget", "Word 2010 (*.DOCX)|*.DOCX|"},
};

const TypeInfo* infoOf(FT pType) {
  for (const TypeInfo& lInfo : kTypes)
    if (lInfo.Type == pType) return &lInfo;
  return nullptr;
}

// ".csv" of "Cart 1.csv"; empty without one.
QString extensionOf(const QString& pPath) {
  const QString lName = QFileInfo(pPath).fileName();
  const qsizetype lDot = lName.lastIndexOf(QLatin1Char('.'));
  // A dot in first place starts a hidden file's name, not an extension: ".csv" gives an empty
  // result, "a.b.csv" gives ".csv".
  return lDot <= 0 ? QString() : lName.mid(lDot);
}

}  // namespace

TCommonExport::TCommonExport() = default;
TCommonExport::~TCommonExport() = default;

QString TCommonExport::GetFileExtension(FT pType) {
  const TypeInfo* lInfo = infoOf(pType);
  return lInfo ? QString::fromLatin1(lInfo->Extension) : QString();
}

QString TCommonExport::GetFilterText(FT pType) const {
  const TypeInfo* lInfo = infoOf(pType);
  if (!lInfo) return {};
  return LString(QString::fromLatin1(lInfo->FilterKey), QString(), QString::fromUtf8(lInfo->DefaultFilter));
}

FT TCommonExport::GetFileTypeFromExt(const QString& pExt) {
  const QString lUpper = pExt.toUpper();
  for (const TypeInfo& lInfo : kTypes)
    if (lUpper == QLatin1String(lInfo.Extension)) return lInfo.Type;
  return FT::etfNone;
}

QString TCommonExport::LString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const {
  // The default is used only when no hook is bound; a bound hook receives it and decides itself.
  return OnGetLString ? OnGetLString(pKey, pLangISO, pDefault) : pDefault;
}

QString TCommonExport::GetSetting(const QString& pKey, const QString& pDefault) const {
  return OnGetSettings ? OnGetSettings(pKey, pDefault) : pDefault;
}

bool TCommonExport::SetSetting(const QString& pKey, const QString& pValue,
                               TSettingsHookContent pContent) const {
  // Without a hook nothing is stored, and the result says so.
  return OnSetSettings ? OnSetSettings(pKey, pValue, pContent) : false;
}

QString TCommonExport::GetDefaultExportFolder() {
  const QString lFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return lFolder.isEmpty() ? QString() : QDir::toNativeSeparators(lFolder) + QDir::separator();
}

// The pointer to pUi stays in vUi after the return, so pUi must still exist when StepProgress or
// RunExport is called later. The hooks have to be bound before, as the writer receives OnParse
// when it is made.
bool TCommonExport::GO(TCommonExportUi& pUi) {
  vUi = &pUi;
  switch (PrepareExport()) {
    case prCancelled:
      // Cancelled before a file was chosen: there is no file either.
      vTargetFilename.clear();
      return true;
    case prRefused:
      return false;
    case prGoOn:
      break;
  }
  switch (AskTargetFile()) {
    // AskTargetFile has already emptied the file name here. After a true result, an empty
    // TargetFilename therefore tells a cancel from a finished export.
    case prCancelled:
      return true;
    case prRefused:
      return false;
    case prGoOn:
      break;
  }
  // Types without a writer here, such as etfXML or etfZIP, give null and the export still runs;
  // ExportData for such a type must do without ExportBuilder().
  vExportBuilder = CreateExportBuilder(vTargetFileType);
  return RunExport();
}

TCommonExport::TPrepareResult TCommonExport::AskTargetFile() {
  vTargetFileType = FT::etfNone;
  vReplaceExisting = false;
  const TCommonExportTargetFileTypes lTypes = GetValidFileTypes();
  if (lTypes.empty()) return prRefused;
  // Each filter text is "description|mask|"; the mask comes from the type.
  std::vector<TCommonExportFileFilter> lFilters;
  // "CSV (*.CSV)|*.CSV|" gives the description "CSV (*.CSV)". The filters keep the order of
  // lTypes, since the dialog's index is used to look up the type below.
  for (const FT lType : lTypes)
    lFilters.push_back({GetFilterText(lType).section(QLatin1Char('|'), 0, 0), TargetFileExtension(lType)});
  // The extension of the first type is appended, not exchanged, so a preset name should come
  // without one: "Cart 1" gives "Cart 1.CSV", but "Cart 1.csv" gives "Cart 1.csv.CSV".
  const QString lProposed = QFileInfo(vTargetFilename).fileName() + TargetFileExtension(lTypes.front());
  vTargetFilename.clear();

  QString lPath;
  int lFilterIndex = 0;
  if (!vUi->AskSaveFile(lFilters, GetDefaultExportFolder(), lProposed, lPath, lFilterIndex) ||
      lPath.isEmpty())
    return prCancelled;
  // An index outside the list falls back to the first type.
  if (lFilterIndex < 0 || lFilterIndex >= int(lTypes.size())) lFilterIndex = 0;
  const FT lType = lTypes[size_t(lFilterIndex)];
  const QString lExtension = TargetFileExtension(lType);
  // Just the path's side is upper-cased, so an override of TargetFileExtension must return upper
  // case, or its extension is appended even when present. For CSV, "Cart.csv" stays as typed and
  // "Cart.txt" becomes "Cart.txt.CSV".
  if (extensionOf(lPath).toUpper() != lExtension) lPath += lExtension;
  vTargetFilename = lPath;
  vTargetFileType = lType;

  // Tested after the extension was added, so the question concerns the file that will really be
  // written.
  if (!QFileInfo::exists(lPath)) return prGoOn;
  QString lMessage = LString(QStringLiteral("IDDLG_FILEEXISTSOVERWRITE"), QString(), QString());
  const qsizetype lAt = lMessage.indexOf(QLatin1String("%s"));
  // Replaces the first placeholder only; a translated text without one is shown unchanged.
  if (lAt >= 0) lMessage.replace(lAt, 2, lPath);
  if (!vUi->AskYesNo(lMessage, LString(QStringLiteral("IDBUTTON_Yes"), QString(), QStringLiteral("Ja")),
                     LString(QStringLiteral("IDBUTTON_No"), QString(), QStringLiteral("Nein"))))
    return prRefused;
  // The old file stays until the new one is complete.
  if (!QFileInfo(lPath).isFile()) return prRefused;
  // Set only for a regular file after the user's Yes; a folder of that name was refused above.
  vReplaceExisting = true;
  return prGoOn;
}

std::unique_ptr<TExportTargetFormatConverter> TCommonExport::CreateExportBuilder(FT pType) {
  std::unique_ptr<TExportTargetFormatConverter> lBuilder;
  switch (pType) {
    case FT::etfCSV:
      lBuilder = std::make_unique<TExportTargetFormatConverterCSV>(OnParse);
      break;
    case FT::etfTXT:
      lBuilder = std::make_unique<TExportTargetFormatConverterTXT>(OnParse);
      break;
    case FT::etfXLS:
      lBuilder = std::make_unique<TExportTargetFormatConverterADOExcel>(OnParse);
      break;
    case FT::etfMDB:
      lBuilder = std::make_unique<TExportTargetFormatConverterADOAccess>(OnParse);
      break;
    default:
      return nullptr;
  }
  // Path and replace flag come from AskTargetFile, so the writer must be made after it.
  lBuilder->SetTargetPath(vTargetFilename);
  lBuilder->SetReplaceExisting(vReplaceExisting);
  SetExportBuilderSettings(lBuilder.get(), pType);
  return lBuilder;
}

bool TCommonExport::SetExportBuilderSettings(TExportTargetFormatConverter* pBuilder, FT pType) {
  auto* lText = dynamic_cast<TExportTargetFormatConverterCSV*>(pBuilder);
  if (!lText) return true;
  // The TXT writer also passes the cast to the CSV writer, so this second cast tells them apart. A
  // writer that does not fit pType keeps its own settings.
  const bool lTXT = dynamic_cast<TExportTargetFormatConverterTXT*>(pBuilder) != nullptr;
  QString lPrefix;
  QString lDelimiter;
  QString lDivider;
  if (pType == FT::etfCSV && !lTXT) {
    lPrefix = QStringLiteral("ImportExport/CSV/");
    lDelimiter = QStringLiteral("\"");
    lDivider = QStringLiteral(";");
  } else if (pType == FT::etfTXT && lTXT) {
    lPrefix = QStringLiteral("ImportExport/Text/");
    lDivider = QStringLiteral("\t");
  } else {
    return true;
  }
  lText->SetUsedTextDelimiter(GetSetting(lPrefix + QStringLiteral("TextDelimiter"), lDelimiter));
  lText->SetUsedFieldDivider(GetSetting(lPrefix + QStringLiteral("FieldDivider"), lDivider));
  // Any value other than "1", "true" included, turns the header off.
  lText->SetShowHeader(GetSetting(lPrefix + QStringLiteral("ShowHeader"), QStringLiteral("1")) ==
                       QLatin1String("1"));
  // The writer's own separator serves as the default.
  lText->SetUsedDecimalSeparator(GetSetting(lPrefix + QStringLiteral("DecimalSeparator"),
                                            QString(lText->GetFormatSettings().DecimalSeparator)));
  lText->SetUseTextDelimiterForAllFields(false);
  return true;
}

bool TCommonExport::RunExport() {
  // An export that shows no dialog, or has no window yet, runs its rows directly.
  if (!ShowsProgressDialog() || !vUi) return ExportData();
  // GetExportCount is called before ExportData starts, so a concrete export must know its count by
  // then; it is the upper end of the progress.
  return vUi->RunWithProgress(vProgressCaption, vProgressDescription, GetExportCount(),
                              [this] { return ExportData(); });
}

void TCommonExport::StepProgress() {
  // Does nothing before GO has set the window, so ExportData can call it without a check.
  if (vUi) vUi->StepProgress();
}
