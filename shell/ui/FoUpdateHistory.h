#pragma once
// The version overview: every installed software, data and configurator
// version with its description as a tree (group rows span the columns),
// saved on request as a text file. The rows come from
// shell/UpdateHistory.h; this window only shows and saves them.
#include <QDialog>
#include <QString>

#include "foundation/text/LangStringHook.h"
#include "shell/UpdateHistory.h"

class QPushButton;
class QStandardItemModel;
class QTreeView;
class TLMRBaseDataController;
class TLMRPathController;
class tLMRUpdateController;

class TFoUpdateHistory : public QDialog {
  Q_OBJECT

 public:
  static constexpr int cHelpContext = 3150;
  // Columns of tlHistory; colType (hidden) holds the caption of group rows.
  static constexpr int colVersion = 0;
  static constexpr int colDescription = 1;
  static constexpr int colType = 2;

  explicit TFoUpdateHistory(QWidget* AOwner);

  // The text lookup; without one the defaults are used. Always true.
  bool Init(TLangStringHookFunc pOnGetLString);
  // Fills the tree from the controller's installed list, descriptions in
  // pLangISO, and expands it; false on an internal error.
  bool LoadVersionData(tLMRUpdateController& pUpdateController, const QString& pLangISO);
  // Sets the captions and shows the window modally.
  int GO();
  void SetLangStrings();

  const TUpdateHistoryRows& Rows() const { return vRows; }

  QTreeView* tlHistory;
  QStandardItemModel* vModel;
  QPushButton* btOK;
  QPushButton* btSaveAs;
  QPushButton* btHelp;

 private:
  void btSaveAsClick();
  void btHelpClick();
  QString GetLString(const char* pKey, const char* pDefault) const;

  TLangStringHookFunc FOnGetLString;
  TUpdateHistoryRows vRows;
};

// The installed list of the software type pSWType over the path
// controller, in the data language pLangISO, shown modally over pOwner.
// False, and nothing shown, when the list cannot be built or filled.
bool ShowUpdateHistory(QWidget* pOwner, const TLMRPathController& pPathController, const QString& pSWType,
                       const QString& pLangISO, TLangStringHookFunc pOnGetLString);
// The version-history command of the catalogue window, which the
// application object runs with its software type: the composition root's
// paths, current data language and texts.
bool ShowUpdateHistory(QWidget* pOwner, TLMRBaseDataController& pBasedataController, const QString& pSWType);
