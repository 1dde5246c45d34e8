#pragma once
// The dialogs of an import started from a window: Qt's open dialog with the
// import's file types (matched without regard to case) and the system's
// message box.
#include <QPointer>
#include <QWidget>

#include "exchange/table/CommonImport.h"

class TFoCommonImportUi : public TCommonImportUi {
 public:
  explicit TFoCommonImportUi(QWidget* pParent);

  // "CSV (*.CSV)|*.CSV|Text (*.TXT)|*.TXT" as Qt's name filters, each
  // pattern of any case: "CSV (*.[cC][sS][vV])".
  static QStringList NameFilters(const QString& pFilter, bool pForSave = false);
  // A pattern of any case: "*.CSV" gives "*.[cC][sS][vV]". For a save dialog
  // the pattern as given leads ("*.CSV *.[cC][sS][vV]"): picking a file type
  // there puts the first pattern's suffix on the typed name.
  static QString AnyCaseMask(const QString& pPattern, bool pForSave);

  bool AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) override;
  void ShowMessage(const QString& pMessage, const QString& pButtonCaption) override;

 private:
  QPointer<QWidget> vParent;
};
