/*
 * Takes one import from the choice of a file to its result. GO calls AskSourceFile for a path and
 * type, CreateImportBuilder for the matching reader, then the derived class's ImportData, which
 * reaches the reader through ImportBuilder(). vSourceFilename and vSourceFileType carry the choice
 * between these steps, so they must be set before the reader is made. vImportResult starts as a
 * plain failure and is replaced where a step knows more, which tells a cancelled dialog or a type
 * without a reader from an import that failed.
 */
#include "exchange/table/CommonImport.h"

#include <QFileInfo>

#include "exchange/table/ImportSourceFormatConverterADO.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"

using FT = TCommonImportSourceFileType;

TCommonImport::TCommonImport() = default;
TCommonImport::~TCommonImport() = default;

QString TCommonImport::LString(const QString& pKey, const QString& pDefault) const {
  return HookText(OnGetLString, pKey, pDefault);
}

// With no hook bound the default is returned, so an import also runs without a settings source.
QString TCommonImport::GetSetting(const QString& pKey, const QString& pDefault) const {
  return OnGetSettings ? OnGetSettings(pKey, pDefault) : pDefault;
}

bool TCommonImport::GO(TCommonImportUi& pUi) {
  // Set before the dialog, so that a refusal that gives no other reason, such as a missing file,
  // reads as cirNOK.
  vImportResult = TCommonImportResultType::cirNOK;
  // Only the address is kept, also after GO returns, so Ui() may be used only while the caller's
  // object lives.
  vUi = &pUi;
  if (!AskSourceFile()) return false;
  // ImportData runs even when this gives null, so an override must test ImportBuilder() before
  // using it. If it then returns false, cirFormatConverterError stands; true replaces it with
  // cirOK.
  vImportBuilder = CreateImportBuilder(vSourceFileType);
  vLinesRead = vLinesAdded = vLinesError = 0;
  const bool lResult = ImportData();
  if (lResult) vImportResult = TCommonImportResultType::cirOK;
  return lResult;
}

void TCommonImport::SetSourceFilename(const QString& pValue) {
  const QString lSuffix = QFileInfo(pValue).suffix();
  const FT lType = SourceFileTypeFromExt(lSuffix.isEmpty() ? QString() : QLatin1Char('.') + lSuffix);
  // Name and type change together or not at all; a refused name leaves the former pair. The base
  // class lists no valid types, so nothing is accepted until a derived class names some.
  for (const FT lValid : GetValidFileTypes()) {
    if (lValid == lType && lType != FT::esfNone) {
      vSourceFilename = pValue;
      vSourceFileType = lType;
      return;
    }
  }
}

void TCommonImport::SetSource(const QString& pFilename, FT pType) {
  vSourceFilename = pFilename;
  vSourceFileType = pType;
}

// Each text ends in "|" so that AskSourceFile can join them. A translated text must keep the
// caption|pattern form, because GetFileTypeFromFilter reads the type back from the pattern.
QString TCommonImport::GetFilterText(FT pType) const {
  switch (pType) {
    case FT::esfCSV:
      return LString(QStringLiteral("IDIMPORT_CSVSource"), QStringLiteral("CSV (*.CSV)|*.CSV|"));
    case FT::esfTXT:
      return LString(QStringLiteral("IDIMPORT_TextSource"), QStringLiteral("Text (*.TXT)|*.TXT|"));
    case FT::esfXLS:
      return LString(QStringLiteral("IDIMPORT_XLSSource"), QStringLiteral("Excel 2000 (*.XLS)|*.XLS|"));
    case FT::esfMDB:
      return LString(QStringLiteral("IDIMPORT_MDBSource"), QStringLiteral("Access 2000 (*.MDB)|*.MDB|"));
    case FT::esfXML:
      return LString(QStringLiteral("IDIMPORT_XMLSource"), QStringLiteral("XML (*.XML)|*.XML|"));
    default:
      return {};
  }
}

FT TCommonImport::GetFileTypeFromExt(const QString& pExt) {
  if (pExt == QLatin1String(".MDB")) return FT::esfMDB;
  if (pExt == QLatin1String(".XLS") || pExt == QLatin1String(".XLSX")) return FT::esfXLS;
  if (pExt == QLatin1String(".XML")) return FT::esfXML;
  if (pExt == QLatin1String(".CSV")) return FT::esfCSV;
  if (pExt == QLatin1String(".TXT")) return FT::esfTXT;
  return FT::esfNone;
}

// Entries are pairs of caption and pattern: in "CSV (*.CSV)|*.CSV|Text (*.TXT)|*.TXT" index 2
// reads token 3, "*.TXT", and gives esfTXT with ".TXT" in pExt. Whenever the result is esfNone,
// pExt is empty.
FT TCommonImport::GetFileTypeFromFilter(const QString& pFilter, int pIndex, QString& pExt) {
  pExt.clear();
  const QStringList lTokens = pFilter.split(QLatin1Char('|'));
  const qsizetype lAt = qsizetype(2) * pIndex - 1;  // the 2 x index-th token, 1-based
  if (pIndex < 1 || lAt >= lTokens.size()) return FT::esfNone;
  // Of "*.XLS;*.XLSX" the first pattern.
  QString lPattern = lTokens[lAt].section(QLatin1Char(';'), 0, 0).trimmed();
  if (lPattern.startsWith(QLatin1Char('*'))) lPattern.remove(0, 1);
  // Upper case serves the comparison only; pExt keeps the case written in the filter.
  const FT lType = GetFileTypeFromExt(lPattern.toUpper());
  if (lType != FT::esfNone) pExt = lPattern;
  return lType;
}

bool TCommonImport::AskSourceFile() {
  // Cleared first, so that a cancelled dialog does not leave the file of an earlier run behind.
  vSourceFilename.clear();
  vSourceFileType = FT::esfNone;
  QString lFilter;
  for (const FT lType : GetValidFileTypes()) lFilter += GetFilterText(lType);
  // The last entry's closing "|" would otherwise start an empty token after the final pattern.
  if (lFilter.endsWith(QLatin1Char('|'))) lFilter.chop(1);
  QString lPath;
  int lIndex = 1;
  if (!vUi || !vUi->AskOpenFile(lFilter, lPath, lIndex)) {
    vImportResult = TCommonImportResultType::cirCanceled;
    return false;
  }
  // Upper case because GetFileTypeFromExt compares exactly.
  const QString lSuffix = QFileInfo(lPath).suffix().toUpper();
  FT lType = SourceFileTypeFromExt(lSuffix.isEmpty() ? QString() : QLatin1Char('.') + lSuffix);
  // A name without a known extension takes that of the chosen filter entry: "umsatz.2024" with the
  // text entry becomes "umsatz.2024.TXT". The existence test has to follow, since it must see the
  // completed path.
  if (lType == FT::esfNone) {
    QString lExt;
    lType = GetFileTypeFromFilter(lFilter, lIndex, lExt);
    if (lType != FT::esfNone) lPath += lExt;
  }
  vSourceFilename = lPath;
  vSourceFileType = lType;
  if (!QFileInfo(lPath).isFile()) {
    QString lMessage =
        LString(QStringLiteral("IDDLG_FILENOTEXISTS"), QStringLiteral("Die Datei %s existiert nicht!"));
    // Only the first "%s" is filled; a translated text without one is shown unchanged.
    const qsizetype lAt = lMessage.indexOf(QLatin1String("%s"));
    if (lAt >= 0) lMessage.replace(lAt, 2, lPath);
    vUi->ShowMessage(lMessage, LString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK")));
    vSourceFilename.clear();
    vSourceFileType = FT::esfNone;
    return false;
  }
  return true;
}

std::unique_ptr<TImportSourceFormatConverter> TCommonImport::CreateImportBuilder(FT pType) {
  std::unique_ptr<TImportSourceFormatConverter> lBuilder;
  switch (pType) {
    case FT::esfCSV:
      lBuilder = std::make_unique<TImportSourceFormatConverterCSV>();
      break;
    case FT::esfTXT:
      lBuilder = std::make_unique<TImportSourceFormatConverterTXT>();
      break;
    case FT::esfXLS:
      lBuilder = std::make_unique<TImportSourceFormatConverterADOExcel>();
      break;
    case FT::esfMDB:
      lBuilder = std::make_unique<TImportSourceFormatConverterADOAccess>();
      break;
    default:
      vImportResult = TCommonImportResultType::cirFormatConverterError;
      return nullptr;
  }
  lBuilder->SetSourcePath(vSourceFilename);
  SetImportBuilderSettings(lBuilder.get(), pType);
  return lBuilder;
}

bool TCommonImport::SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder, FT pType) {
  // A reader that is not a text reader has no such settings, which counts as success.
  auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(pBuilder);
  if (!lText) return true;
  const bool lTXT = dynamic_cast<TImportSourceFormatConverterTXT*>(pBuilder) != nullptr;
  QString lPrefix;
  QString lDelimiter;
  QString lDivider;
  // File type and reader class must agree. An override that pairs them differently gets false, and
  // the reader keeps its own settings.
  if (pType == FT::esfCSV && !lTXT) {
    lPrefix = QStringLiteral("ImportExport/CSV/");
    lDelimiter = QStringLiteral("\"");
    lDivider = QStringLiteral(";");
  } else if (pType == FT::esfTXT && lTXT) {
    lPrefix = QStringLiteral("ImportExport/Text/");
    lDivider = QStringLiteral("\t");
  } else {
    return false;
  }
  lText->SetUsedTextDelimiter(GetSetting(lPrefix + QStringLiteral("TextDelimiter"), lDelimiter));
  lText->SetUsedFieldDivider(GetSetting(lPrefix + QStringLiteral("FieldDivider"), lDivider));
  lText->SetWithHeader(GetSetting(lPrefix + QStringLiteral("ShowHeader"), QStringLiteral("1")) ==
                       QLatin1String("1"));
  // The default is the reader's own separator, so an unset setting changes nothing.
  lText->SetUsedDecimalSeparator(GetSetting(lPrefix + QStringLiteral("DecimalSeparator"),
                                            QString(lText->FormatSettings().DecimalSeparator)));
  lText->SetUseTextDelimiterForAllFields(false);
  return true;
}
