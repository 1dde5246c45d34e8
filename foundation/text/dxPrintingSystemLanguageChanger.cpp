/*
 * Translates Qt's print dialogs from a fixed table of keys, contexts, English sources and German
 * defaults. SetLangTexts asks the language hook for each row, builds a complete new map and swaps
 * it in under the lock, then installs this object as a translator of the application. From then on
 * Qt calls translate for its texts, which looks them up in that map by context and source.
 * SetLangTexts has to run again after a change of language, because translate never asks the hook
 * itself.
 */
#include "foundation/text/dxPrintingSystemLanguageChanger.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace {

// clang-format off
const TPrintingSystemText cTexts[] = {
    // Standard buttons of the dialogs.
    {"sdxBtnOK", "QPlatformTheme", "OK", "OK"},
    {"sdxBtnCancel", "QPlatformTheme", "Cancel", "Abbrechen"},
    {"sdxBtnClose", "QPlatformTheme", "Close", "Schließen"},
    {"sdxBtnHelp", "QPlatformTheme", "Help", "Hilfe"},
    {"sdxBtnApply", "QPlatformTheme", "Apply", "Übernehmen"},
    // Print preview.
    {"sdxPrintPreview", "QPrintPreviewDialog", "Print Preview", "Druckvorschau"},
    {"sdxMenuFilePrint", "QPrintPreviewDialog", "Print", "&Drucken..."},
    {"sdxHintFilePageSetup", "QPrintPreviewDialog", "Page setup", "Seite einrichten"},
    {"sdxPageSetupCaption", "QPrintPreviewDialog", "Page Setup", "Seite einrichten"},
    {"sdxMenuExportToPDF", "QPrintPreviewDialog", "Export to PDF", "Als PDF exportieren"},
    {"sdxHintGotoPageFirst", "QPrintPreviewDialog", "First page", "Erste Seite"},
    {"sdxHintGotoPagePrev", "QPrintPreviewDialog", "Previous page", "Vorherige Seite"},
    {"sdxHintGotoPageNext", "QPrintPreviewDialog", "Next page", "Nächste Seite"},
    {"sdxHintGotoPageLast", "QPrintPreviewDialog", "Last page", "Letzte Seite"},
    {"sdxHintZoomPageWidth", "QPrintPreviewDialog", "Fit width", "Seitenbreite"},
    {"sdxHintZoomWholePage", "QPrintPreviewDialog", "Fit page", "Ganze Seite"},
    {"sdxHintZoomTwoPages", "QPrintPreviewDialog", "Show facing pages", "Zwei Seiten"},
    {"sdxHintZoomMultiplyPages", "QPrintPreviewDialog", "Show overview of all pages", "Mehrere Seiten"},
    {"sdxQtShowSinglePage", "QPrintPreviewDialog", "Show single page", "Einzelne Seite"},
    {"sdxQtZoomIn", "QPrintPreviewDialog", "Zoom in", "Vergrößern"},
    {"sdxQtZoomOut", "QPrintPreviewDialog", "Zoom out", "Verkleinern"},
    {"sdxPortrait", "QPrintPreviewDialog", "Portrait", "Hochformat"},
    {"sdxLandscape", "QPrintPreviewDialog", "Landscape", "Querformat"},
    // Print dialog.
    {"sdxPrintDialogCaption", "QPrintDialog", "Print", "Drucken"},
    {"sdxBtnPrint", "QPrintDialog", "&Print", "&Drucken"},
    {"sdxQtOptionsMore", "QPrintDialog", "&Options >>", "&Optionen >>"},
    {"sdxQtOptionsLess", "QPrintDialog", "&Options <<", "&Optionen <<"},
    {"sdxPrintDialogAllPages", "QPrintDialog", "All Pages", "Alle Seiten"},
    {"sdxPrintDialogEvenPages", "QPrintDialog", "Even Pages", "Gerade Seiten"},
    {"sdxPrintDialogOddPages", "QPrintDialog", "Odd Pages", "Ungerade Seiten"},
    {"sdxPrintDialogPrintToFile", "QPrintDialog", "Print To File ...", "In Datei drucken ..."},
    {"sdxQtPrintToFilePDF", "QPrintDialog", "Print to File (PDF)", "In PDF-Datei drucken"},
    {"sdxQtLocalFile", "QPrintDialog", "Local file", "Lokale Datei"},
    {"sdxQtWritePDFFile", "QPrintDialog", "Write PDF file", "PDF-Datei schreiben"},
    {"sdxOverThenDown", "QPrintDialog", "Left to Right, Top to Bottom", "Von links nach rechts, von oben nach unten"},
    {"sdxQtOrderLeftRightBottomTop", "QPrintDialog", "Left to Right, Bottom to Top", "Von links nach rechts, von unten nach oben"},
    {"sdxQtOrderRightLeftBottomTop", "QPrintDialog", "Right to Left, Bottom to Top", "Von rechts nach links, von unten nach oben"},
    {"sdxQtOrderRightLeftTopBottom", "QPrintDialog", "Right to Left, Top to Bottom", "Von rechts nach links, von oben nach unten"},
    {"sdxQtOrderBottomTopLeftRight", "QPrintDialog", "Bottom to Top, Left to Right", "Von unten nach oben, von links nach rechts"},
    {"sdxQtOrderBottomTopRightLeft", "QPrintDialog", "Bottom to Top, Right to Left", "Von unten nach oben, von rechts nach links"},
    {"sdxDownThenOver", "QPrintDialog", "Top to Bottom, Left to Right", "Von oben nach unten, von links nach rechts"},
    {"sdxQtOrderTopBottomRightLeft", "QPrintDialog", "Top to Bottom, Right to Left", "Von oben nach unten, von rechts nach links"},
    {"sdxQtFileIsDirectory", "QPrintDialog", "%1 is a directory.\nPlease choose a different file name.", "%1 ist ein Verzeichnis.\nBitte wählen Sie einen anderen Dateinamen."},
    {"sdxQtFileNotWritable", "QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.", "Die Datei %1 ist schreibgeschützt.\nBitte wählen Sie einen anderen Dateinamen."},
    {"sdxQtFileExists", "QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?"},
    {"sdxPrintDialogInvalidPageRanges", "QPrintDialog", "The 'From' value cannot be greater than the 'To' value.", "Die erste Seite darf nicht größer sein als die letzte Seite."},
    {"sdxPrintDialogPrinter", "QPrintWidget", "Printer", "Drucker"},
    {"sdxPrintDialogName", "QPrintWidget", "&Name:", "&Name:"},
    {"sdxBtnProperties", "QPrintWidget", "P&roperties", "&Eigenschaften"},
    {"sdxPrintDialogWhere", "QPrintWidget", "Location:", "Standort:"},
    {"sdxPrintDialogType", "QPrintWidget", "Type:", "Typ:"},
    {"sdxBtnPreview", "QPrintWidget", "Preview", "Vorschau"},
    {"sdxQtOutputFile", "QPrintWidget", "Output &file:", "Ausgabe&datei:"},
    {"sdxPrintDialogCopies", "QPrintSettingsOutput", "Copies", "Exemplare"},
    {"sdxPrintDialogNumberOfCopies", "QPrintSettingsOutput", "Copies:", "Anzahl Exemplare:"},
    {"sdxPrintDialogCollateCopies", "QPrintSettingsOutput", "Collate", "Sortieren"},
    {"sdxPrintDialogPageRange", "QPrintSettingsOutput", "Print range", "Seitenbereich"},
    {"sdxPrintDialogAll", "QPrintSettingsOutput", "Print all", "Alles"},
    {"sdxPrintDialogPages", "QPrintSettingsOutput", "Pages from", "Seiten von"},
    {"sdxQtTo", "QPrintSettingsOutput", "to", "bis"},
    {"sdxPages", "QPrintSettingsOutput", "Pages", "Seiten"},
    {"sdxPrintDialogCurrentPage", "QPrintSettingsOutput", "Current Page", "Aktuelle Seite"},
    {"sdxPrintDialogSelection", "QPrintSettingsOutput", "Selection", "Markierung"},
    {"sdxPrintDialogRangeLegend", "QPrintSettingsOutput", "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.", "Seiten oder Bereiche durch Kommas getrennt angeben; ein Bereich sind zwei Zahlen mit Bindestrich. Beispiel: 3,5-7,9 druckt die Seiten 3, 5, 6, 7 und 9."},
    {"sdxQtOutputSettings", "QPrintSettingsOutput", "Output Settings", "Ausgabeeinstellungen"},
    {"sdxOptions", "QPrintSettingsOutput", "Options", "Optionen"},
    {"sdxQtColorMode", "QPrintSettingsOutput", "Color Mode", "Farbmodus"},
    {"sdxColor", "QPrintSettingsOutput", "Color", "Farbe"},
    {"sdxQtGrayscale", "QPrintSettingsOutput", "Grayscale", "Graustufen"},
    {"sdxQtDoubleSided", "QPrintSettingsOutput", "Double Sided Printing", "Beidseitiger Druck"},
    {"sdxQtOff", "QPrintSettingsOutput", "Off", "Aus"},
    {"sdxQtLongSide", "QPrintSettingsOutput", "Long side binding", "Bindung an der langen Seite"},
    {"sdxQtShortSide", "QPrintSettingsOutput", "Short side binding", "Bindung an der kurzen Seite"},
    {"sdxQtReverse", "QPrintSettingsOutput", "Reverse", "Umgekehrte Reihenfolge"},
    {"sdxQtPageSet", "QPrintSettingsOutput", "Page Set:", "Seiten:"},
    // Page set-up.
    {"sdxPaper", "QPageSetupWidget", "Paper", "Papier"},
    {"sdxPaperSize", "QPageSetupWidget", "Page size:", "Papierformat:"},
    {"sdxPaperWidth", "QPageSetupWidget", "Width:", "Breite:"},
    {"sdxPaperHeight", "QPageSetupWidget", "Height:", "Höhe:"},
    {"sdxPaperSource", "QPageSetupWidget", "Paper source:", "Papierzufuhr:"},
    {"sdxOrientation", "QPageSetupWidget", "Orientation", "Ausrichtung"},
    {"sdxPortrait", "QPageSetupWidget", "Portrait", "Hochformat"},
    {"sdxLandscape", "QPageSetupWidget", "Landscape", "Querformat"},
    {"sdxQtReverseLandscape", "QPageSetupWidget", "Reverse landscape", "Umgekehrtes Querformat"},
    {"sdxQtReversePortrait", "QPageSetupWidget", "Reverse portrait", "Umgekehrtes Hochformat"},
    {"sdxMargins", "QPageSetupWidget", "Margins", "Ränder"},
    {"sdxTop", "QPageSetupWidget", "top margin", "Oben"},
    {"sdxLeft", "QPageSetupWidget", "left margin", "Links"},
    {"sdxRight", "QPageSetupWidget", "right margin", "Rechts"},
    {"sdxBottom", "QPageSetupWidget", "bottom margin", "Unten"},
    {"sdxQtCustom", "QPageSetupWidget", "Custom", "Benutzerdefiniert"},
    {"sdxQtPageLayout", "QPageSetupWidget", "Page Layout", "Seitenlayout"},
    {"sdxPrintOrder", "QPageSetupWidget", "Page order:", "Seitenreihenfolge:"},
    {"sdxQtPagesPerSheet", "QPageSetupWidget", "Pages per sheet:", "Seiten pro Blatt:"},
    {"sdxQtMillimeters", "QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
    {"sdxQtInches", "QPageSetupWidget", "Inches (in)", "Zoll (in)"},
    {"sdxQtPoints", "QPageSetupWidget", "Points (pt)", "Punkte (pt)"},
};
// clang-format on

QString textKey(const char* pContext, const char* pSource) {
  // The context is part of the key because the same source can need different texts: "Print" is
  // "&Drucken..." in QPrintPreviewDialog but "Drucken" in QPrintDialog. The line feed keeps the
  // two parts apart. Some sources contain line feeds themselves, but the contexts have none, so
  // the first one always ends the context. SetLangTexts and translate must both build their keys
  // here, or lookups would miss.
  return QString::fromUtf8(pContext) + QLatin1Char('\n') + QString::fromUtf8(pSource);
}

}  // namespace

// Only stores the hook; nothing is translated until SetLangTexts is called.
tdxPrintingSystemLanguageChanger::tdxPrintingSystemLanguageChanger(TLangStringHookFunc pLangStringHook)
    : FOnLString(std::move(pLangStringHook)) {}

// The application keeps a plain pointer to an installed translator, so it has to be taken out
// before this object goes. Doing it here, and not leaving it to the base class, means that the map
// and the mutex still exist while it happens.
tdxPrintingSystemLanguageChanger::~tdxPrintingSystemLanguageChanger() {
  // The application object may already be gone at shutdown; then there is nothing to remove it
  // from.
  if (vInstalled && QCoreApplication::instance()) QCoreApplication::removeTranslator(this);
}

// Returns the static table itself, not a copy: the pointer stays valid for the whole run and must
// not be freed. pCount receives the number of rows, which follows the table when rows are added.
const TPrintingSystemText* tdxPrintingSystemLanguageChanger::Texts(int& pCount) {
  pCount = int(std::size(cTexts));
  return cTexts;
}

// Asks the hook and falls back to the default both when there is no hook and when the hook returns
// an empty text. A dialog therefore never loses a caption through a gap in the language files.
// Without a hook the default of each row is the German one, so "sdxBtnCancel" becomes "Abbrechen"
// whatever the interface language is.
QString tdxPrintingSystemLanguageChanger::LString(const QString& pKey, const QString& pLangISO,
                                                  const QString& pDefault) const {
  if (!FOnLString) return pDefault;
  const QString text = FOnLString(pKey, pLangISO, pDefault);
  return text.isEmpty() ? pDefault : text;
}

void tdxPrintingSystemLanguageChanger::SetLangTexts() {
  // Filled apart from vTexts, so that the hook runs without the lock held and other threads keep
  // finding the old texts until the new set is complete.
  QHash<QString, QString> texts;
  for (const TPrintingSystemText& row : cTexts) {
    const QString key = QString::fromLatin1(row.Key);
    // Asked only so that debug mode records a missing English text.
    LString(key, QStringLiteral("EN"), QString::fromUtf8(row.Source));
    // Stored under Qt's context and source, not under the row's key, since those are what
    // translate receives. Two rows may share a key, as "sdxPortrait" does for the preview and the
    // page set-up; both then get the same text from the hook but keep their own entries. Were two
    // rows to share context and source, the later one would win. The defaults contain umlauts and
    // so are read as UTF-8.
    texts.insert(textKey(row.Context, row.Source), LString(key, QString(), QString::fromUtf8(row.German)));
  }
  {
    // The lock must be released before installTranslator below. That call asks isEmpty, which
    // takes the same mutex, and a QMutex is not recursive, so holding it here would deadlock.
    QMutexLocker lock(&vLock);
    vTexts = std::move(texts);
  }
  // Without an application object the texts are kept but not installed; SetLangTexts must be
  // called again once the application exists.
  if (!QCoreApplication::instance()) return;
  // Installing again sends the language change to every window.
  if (vInstalled) QCoreApplication::removeTranslator(this);
  // Qt searches the translator installed last first, so these texts take precedence over those of
  // translators installed earlier. The old entry was removed above because Qt does not check for
  // duplicates. The result is kept so that the next call and the destructor know whether there is
  // something to remove.
  vInstalled = QCoreApplication::installTranslator(this);
}

// Called by Qt for each text it translates while this object is installed, including texts that
// have nothing to do with printing. For a pair that is not in the map the result is a null string,
// which makes Qt go on to the next translator and finally to the source text. The source must
// match the table exactly, including "&" and punctuation: "&Print" and "Print" are different
// entries. Disambiguation and number play no part in the choice.
QString tdxPrintingSystemLanguageChanger::translate(const char* pContext, const char* pSourceText,
                                                    const char* /*pDisambiguation*/, int /*pN*/) const {
  if (!pContext || !pSourceText) return {};
  QMutexLocker lock(&vLock);
  return vTexts.value(textKey(pContext, pSourceText));
}

// The base class judges by a loaded translation file, and there is none here, so it would report
// empty. installTranslator would then return false and send no language change, leaving open
// windows with their old texts.
bool tdxPrintingSystemLanguageChanger::isEmpty() const {
  QMutexLocker lock(&vLock);
  return vTexts.isEmpty();
}
