#pragma once
// What a catalogue window's commands reach on the desktop: its form,
// messages, files and programs, help, and the product page's data sheet
// (print preview, clipboard, save) and node picture.
#include <QString>
#include <functional>

#include "catalog/LMRCatalogTargets.h"
#include "foundation/text/LangStringHook.h"

class QPrinter;
class QWidget;
class TDataAreaControllerLMR;
class TFoLMRCatalog;

class TLMRCatalogDesktop : public ILMRCatalogWindow {
 public:
  // The file to save to (empty: cancelled).
  using TSaveFileFunc = std::function<QString(QWidget* pParent, const QString& pTitle, const QString& pStart,
                                              const QString& pFilter)>;
  // Shows the preview of what pPaint prints; False when it could not be shown.
  using TPrintPreviewFunc =
      std::function<bool(QWidget* pParent, QPrinter* pPrinter, const std::function<void(QPrinter*)>& pPaint)>;
  using TOpenPathFunc = std::function<bool(const QString& pPath)>;

  // None owned.
  TLMRCatalogDesktop(TFoLMRCatalog* pForm, TDataAreaControllerLMR* pDataArea);

  void CloseForm() override;
  bool IsFormVisible() const override;
  void ShowMessage(const QString& pText, const QString& pButton) override;
  void ShowTimedInfo(const QString& pText, int pMilliseconds, bool pWarning) override;
  bool ShowTextFile(const QString& pFile, const QString& pTitle, const QString& pButton,
                    const QString& pCheckBox) override;
  bool OpenPath(const QString& pPath) override;
  bool StartDetached(const QString& pProgram, const QStringList& pArguments) override;
  void ShowHelpTopic(int pContext) override;
  void DatasheetPrint() override;
  void DatasheetClipboard() override;
  void DatasheetSave() override;
  void NodeImageToClipboard() override;
  bool NodeImageToFile(QString& pFile) override;

  // The product page with the node picture, written for printing.
  std::function<QString()> OnCreateDatasheetFile;
  void SetLangStringHook(TLangStringHookFunc pHook) { FLangStringHook = std::move(pHook); }

  // The desktop's dialogs and opener; none restores the platform's.
  static void SetSaveFileFunction(TSaveFileFunc pFunc);
  static void SetPrintPreviewFunction(TPrintPreviewFunc pFunc);
  static void SetOpenPathFunction(TOpenPathFunc pFunc);

 private:
  QString Text(const char* pKey, const QString& pDefault) const;
  QString AskSaveFile(const QString& pTitle, const QString& pStart, const QString& pFilter) const;

  TFoLMRCatalog* vForm;
  TDataAreaControllerLMR* vDataArea;
  TLangStringHookFunc FLangStringHook;
};
