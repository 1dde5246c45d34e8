/*
 * Carries out the catalogue window's dealings with the desktop: messages, file dialogs, help,
 * starting programs, printing and the clipboard. Saving, previewing and opening paths go through
 * replaceable functions, with the platform's own as the fallback. The data sheet comes from a web
 * view that works asynchronously, so copying and saving it return before the work is done, while
 * printing waits in a local event loop. The node picture is read afresh from its file for each
 * action.
 */
#include "catalog/ui/LMRCatalogDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"
#include "foundation/ui/FoShowTextfile.h"
#include "foundation/ui/WebBrowserWrapper.h"

namespace {

// Shared by all TLMRCatalogDesktop objects. While one is empty the platform's dialog or call is
// used, so setting an empty function restores that.
TLMRCatalogDesktop::TSaveFileFunc gSaveFile;
TLMRCatalogDesktop::TPrintPreviewFunc gPrintPreview;
TLMRCatalogDesktop::TOpenPathFunc gOpenPath;

bool PlatformPrintPreview(QWidget* pParent, QPrinter* pPrinter,
                          const std::function<void(QPrinter*)>& pPaint) {
  QPrintPreviewDialog lDialog(pPrinter, pParent);
  // The dialog asks for painting whenever it has to build its pages, which can be more than once.
  // Holding pPaint by reference works because exec() returns only after the dialog is closed.
  QObject::connect(&lDialog, &QPrintPreviewDialog::paintRequested, &lDialog,
                   [&pPaint](QPrinter* p) { pPaint(p); });
  lDialog.exec();
  // True means the preview was shown, not that anything was printed.
  return true;
}

}  // namespace

void TLMRCatalogDesktop::SetSaveFileFunction(TSaveFileFunc pFunc) { gSaveFile = std::move(pFunc); }
void TLMRCatalogDesktop::SetPrintPreviewFunction(TPrintPreviewFunc pFunc) {
  gPrintPreview = std::move(pFunc);
}
void TLMRCatalogDesktop::SetOpenPathFunction(TOpenPathFunc pFunc) { gOpenPath = std::move(pFunc); }

TLMRCatalogDesktop::TLMRCatalogDesktop(TFoLMRCatalog* pForm, TDataAreaControllerLMR* pDataArea)
    : vForm(pForm), vDataArea(pDataArea) {}

QString TLMRCatalogDesktop::Text(const char* pKey, const QString& pDefault) const {
  return HookText(FLangStringHook, QString::fromLatin1(pKey), pDefault);
}

// An empty result means the user cancelled; callers must check for it before writing.
QString TLMRCatalogDesktop::AskSaveFile(const QString& pTitle, const QString& pStart,
                                        const QString& pFilter) const {
  if (gSaveFile) return gSaveFile(vForm, pTitle, pStart, pFilter);
  return QFileDialog::getSaveFileName(vForm, pTitle, pStart, pFilter);
}

void TLMRCatalogDesktop::CloseForm() { vForm->close(); }

bool TLMRCatalogDesktop::IsFormVisible() const { return vForm->isVisible(); }

void TLMRCatalogDesktop::ShowMessage(const QString& pText, const QString& pButton) {
  TFoMessageBox lBox(vForm);
  lBox.GO(pText, vForm->windowTitle(), mbtOK, {pButton});
}

void TLMRCatalogDesktop::ShowTimedInfo(const QString& pText, int pMilliseconds, bool pWarning) {
  TFoShowAsyncTimedInfo::CreateEX(vForm, pMilliseconds, pText, pWarning);
}

bool TLMRCatalogDesktop::ShowTextFile(const QString& pFile, const QString& pTitle, const QString& pButton,
                                      const QString& pCheckBox) {
  TFoShowTextfile lWindow(vForm);
  bool lTicked = false;
  // Without a check box text the flag passed is false, and lTicked starts out as false.
  lWindow.GO(pTitle, pButton, pCheckBox, pFile, !pCheckBox.isEmpty(), lTicked);
  return lTicked;
}

bool TLMRCatalogDesktop::OpenPath(const QString& pPath) {
  // Checked before the replacement function as well, so neither way is given a path that does not
  // exist.
  if (!QFileInfo::exists(pPath)) return false;
  if (gOpenPath) return gOpenPath(pPath);
  // fromLocalFile escapes characters such as "#" that would otherwise be read as part of a URL.
  // True tells only that the request was passed on.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pPath));
}

bool TLMRCatalogDesktop::StartDetached(const QString& pProgram, const QStringList& pArguments) {
  const QFileInfo lInfo(pProgram);
  if (!lInfo.isFile() || !lInfo.isExecutable()) return false;
  // The program starts in its own folder: "C:/Tools/calc/run.exe" gets "C:/Tools/calc" as its
  // working directory. A bare name is resolved against the current directory and not searched for
  // in PATH. The arguments stay a list and need no quoting.
  return QProcess::startDetached(lInfo.absoluteFilePath(), pArguments, lInfo.absolutePath());
}

void TLMRCatalogDesktop::ShowHelpTopic(int pContext) {
  // A context of 0 or less opens the table of contents instead of a topic.
  const bool lOK = pContext > 0 ? tHelpController::ShowHelp(pContext) : tHelpController::ShowTOC();
  if (!lOK)
    TLogInfo::AddLog(QStringLiteral("Catalogue window: help topic %1 could not be shown").arg(pContext));
}

void TLMRCatalogDesktop::DatasheetPrint() {
  const QString lFile = OnCreateDatasheetFile ? OnCreateDatasheetFile() : QString();
  if (lFile.isEmpty() || !QFileInfo::exists(lFile)) {
    TLogInfo::AddLog(QStringLiteral("Data sheet print: no product page to print"));
    return;
  }
  // An invisible browser of its own, so the page shown stays as it is.
  QWebEngineView lPrinterView(vForm);
  lPrinterView.setObjectName(QStringLiteral("wbPrinter"));
  // Lets show() below make the view count as visible without a window appearing on the screen.
  lPrinterView.setAttribute(Qt::WA_DontShowOnScreen);
  lPrinterView.resize(800, 600);
  lPrinterView.show();
  TWebBrowserWrapper lWrapper(&lPrinterView);
  // The page has to be loaded before the preview opens, since the preview asks for its first pages
  // at once.
  if (!lWrapper.NavigateToFile(lFile)) {
    TLogInfo::AddLog(QStringLiteral("Data sheet print: %1 could not be loaded").arg(lFile));
    return;
  }
  QPrinter lPrinter(QPrinter::HighResolution);
  // The view prints asynchronously: each preview page waits for the end.
  const auto lPaint = [&lPrinterView](QPrinter* pPrinter) {
    QEventLoop lLoop;
    bool lDone = false;
    // With lLoop as the context object the connection ends when this call does. Without it, a
    // later repaint would also run this handler, whose references would then be dangling.
    QObject::connect(&lPrinterView, &QWebEngineView::printFinished, &lLoop, [&](bool pOK) {
      if (!pOK) TLogInfo::AddLog(QStringLiteral("Data sheet print: the page could not be printed"));
      lDone = true;
      lLoop.quit();
    });
    lPrinterView.print(pPrinter);
    // If printFinished has already come, quit() had no running loop to end, and exec() would wait
    // for ever. Waiting also keeps pPrinter in use only while the caller still holds it.
    if (!lDone) lLoop.exec();
  };
  // lPaint refers to the local view, so a replacement function must do all its painting before it
  // returns.
  const bool lShown = gPrintPreview ? gPrintPreview(vForm, &lPrinter, lPaint)
                                    : PlatformPrintPreview(vForm, &lPrinter, lPaint);
  if (!lShown) TLogInfo::AddLog(QStringLiteral("Data sheet print: the preview could not be shown"));
}

void TLMRCatalogDesktop::DatasheetClipboard() {
  // The page's whole content as select-all and copy would give it, taken
  // from the page itself: the page's own copy command works only while its
  // view has the keyboard focus, and the user's selection stays as it is.
  QPointer<QWebEnginePage> lPage = vDataArea->DataArea()->webLMData->page();
  lPage->toHtml([lPage](const QString& pHtml) {
    if (!lPage) return;
    // The text is requested only once the HTML is there, so the clipboard is set a single time
    // with both forms, and the receiving program can take the one it supports.
    lPage->toPlainText([pHtml](const QString& pText) {
      auto* lData = new QMimeData;
      lData->setHtml(pHtml);
      lData->setText(pText);
      // The clipboard takes ownership of lData.
      QApplication::clipboard()->setMimeData(lData);
    });
  });
}

void TLMRCatalogDesktop::DatasheetSave() {
  QWebEngineView* lView = vDataArea->DataArea()->webLMData;
  const QString lFile = AskSaveFile(Text("IDCATALOG_DatasheetSave", QStringLiteral("Datenblatt speichern")),
                                    QString(), QStringLiteral("HTML (*.htm *.html)"));
  if (lFile.isEmpty()) return;
  // Only starts the saving. This format writes the HTML alone, without resources such as images.
  lView->page()->save(lFile, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

void TLMRCatalogDesktop::NodeImageToClipboard() {
  const QString lPath = vDataArea->CurrentNodeImagePath();
  QPixmap lPicture;
  // An empty path or unreadable picture leaves the clipboard as it was.
  if (lPath.isEmpty() || !lPicture.load(lPath)) {
    TLogInfo::AddLog(QStringLiteral("Node picture %1 could not be read for the clipboard").arg(lPath));
    return;
  }
  QApplication::clipboard()->setPixmap(lPicture);
}

// pFile is empty after an unreadable picture or a cancelled dialog. After a failed write it keeps
// the chosen name, so a caller can tell that case apart although both return false.
bool TLMRCatalogDesktop::NodeImageToFile(QString& pFile) {
  pFile.clear();
  const QString lPath = vDataArea->CurrentNodeImagePath();
  QPixmap lPicture;
  if (lPath.isEmpty() || !lPicture.load(lPath)) {
    TLogInfo::AddLog(QStringLiteral("Node picture %1 could not be read").arg(lPath));
    return false;
  }
  pFile = AskSaveFile(Text("IDCATALOG_NodeImageSave", QStringLiteral("Bild speichern")),
                      QFileInfo(lPath).fileName(), QStringLiteral("JPEG (*.jpg);;PNG (*.png)"));
  if (pFile.isEmpty()) return false;
  // Written beside and renamed, so a failed save leaves no half file.
  QSaveFile lOut(pFile);
  // The suffix typed by the user selects the format: "Bild.PNG" gives "png", while "Bild" is
  // written as JPG under its name without a suffix.
  const QByteArray lFormat = QFileInfo(pFile).suffix().toLower().toLatin1();
  // The order matters: commit() runs only after the picture was written completely. With a suffix
  // Qt has no writer for, save fails and an existing file of that name stays as it was.
  return lOut.open(QIODevice::WriteOnly) &&
         lPicture.save(&lOut, lFormat.isEmpty() ? "JPG" : lFormat.constData()) && lOut.commit();
}
