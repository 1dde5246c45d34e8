#pragma once
// What the commands of a cart window ask of the rest of the program, each
// behind one narrow interface: the desktop (clipboard, browser, files,
// help), the dialogs of one position, one group and the cart's new name,
// the cart exports and the two printers. The windows in carts/ui and the
// exchange subsystem register the real ones at start; tests give fakes.
// Without a registered one a command says it is not available.
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class TLMRBaseDataController;
class TSCPositionArticle;
class TSCPositionGroup;
class TSCTemplate;

class ISCViewerDesktop {
 public:
  virtual ~ISCViewerDesktop() = default;
  // Plain text, UTF-8.
  virtual QString ClipboardText() = 0;
  virtual bool SetClipboardText(const QString& pText) = 0;
  // The default browser; true when the URL was handed on.
  virtual bool OpenURL(const QString& pURL) = 0;
  // The file's associated program, without waiting.
  virtual bool OpenFile(const QString& pFilename) = 0;
  virtual void ShowHelp(int pHelpTopic) = 0;
};

// The error text of an entry, empty when it is accepted.
using TSCInputCheck = std::function<bool(const QString& pInputText, QString& pErrorText)>;
// The position dialog's "change number": true when the position was
// reloaded and the dialog is to be filled again.
using TSCReconfigureRequest = std::function<bool(TSCPositionArticle* pPosition, QObject* pDialog)>;

class ISCViewerDialogs {
 public:
  virtual ~ISCViewerDialogs() = default;
  // True after OK; pPosChanged: the position's place in its group changed.
  virtual bool EditPosition(QObject* pParent, TSCPositionArticle* pPosition,
                            TLMRBaseDataController* pBasedataController, TSCReconfigureRequest pOnReconfigure,
                            bool& pPosChanged) = 0;
  // True after OK.
  virtual bool EditGroup(QObject* pParent, TSCPositionGroup* pGroup,
                         TLMRBaseDataController* pBasedataController, qint32 pDefPosNumberMin,
                         qint32 pDefPosNumberStep) = 0;
  // The entered text at pPosition; empty when cancelled.
  virtual QString Input(QObject* pParent, const QString& pTitle, const QString& pInfo, const QString& pOK,
                        const QString& pCancel, const QString& pPreset, QPoint pPosition,
                        TSCInputCheck pOnCheckInput) = 0;
};

// The cart exports by the window's menu.
enum TSCExportKind { sekListfile, sekPosList, sekVSR, sekComplete, sekCustom, sekWord };

class ISCCartExport {
 public:
  virtual ~ISCCartExport() = default;
  // Asks for the target and writes it. True also when the user cancelled
  // the file choice, which leaves pTargetFilename empty; pTargetFilename
  // comes in as the proposed name.
  virtual bool Go(QObject* pOwner, TSCTemplate* pCart, const QString& pDataLanguageISO,
                  QString& pTargetFilename) = 0;
};

// The printed order (a test print before approval) and the printed offer.
enum TSCCartPrintKind { cpkOrderTest, cpkOrderRequest, cpkOffer };

class ISCCartPrinter {
 public:
  virtual ~ISCCartPrinter() = default;
  virtual bool FillData(TSCTemplate* pCart, TSCCartPrintKind pKind) = 0;
  // The preview with its print command.
  virtual bool LetsDoDaPrint() = 0;
};

using TSCExportFactory = std::function<std::unique_ptr<ISCCartExport>(
    TSCExportKind pKind, TLMRBaseDataController* pBasedataController)>;
using TSCPrinterFactory = std::function<std::unique_ptr<ISCCartPrinter>(
    QObject* pOwner, TSCCartPrintKind pKind, TLMRBaseDataController* pBasedataController)>;

// The program's parts (process-wide, set at start; not owned).
void SetSCViewerDesktop(ISCViewerDesktop* pDesktop);
ISCViewerDesktop* SCViewerDesktop();
void SetSCViewerDialogs(ISCViewerDialogs* pDialogs);
ISCViewerDialogs* SCViewerDialogs();
void SetSCExportFactory(TSCExportFactory pFactory);
const TSCExportFactory& SCExportFactory();
void SetSCPrinterFactory(TSCPrinterFactory pFactory);
const TSCPrinterFactory& SCPrinterFactory();
