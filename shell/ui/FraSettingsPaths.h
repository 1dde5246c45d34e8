#pragma once
// The paths page shows the program, data, all users' and personal folders,
// each with a button that opens it in the file manager. The all users' and
// the personal folder have a change button, which the dialog handles.
#include <QWidget>

#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TLMRPathController;

class TfraSettingsPaths : public QWidget {
  Q_OBJECT

 public:
  explicit TfraSettingsPaths(QWidget* pParent = nullptr);

  bool Init(const TLMRPathController* pPathController, const TLangStringHookFunc& pOnGetLString);
  void SetLangstrings(const TLangStringHookFunc& pOnGetLString);

  struct TRow {
    QLabel* vTitle;
    QLineEdit* vFolder;
    QToolButton* vOpen;
    QToolButton* vChange;  // none for the program and the data folder
  };
  TRow rwProgramPath;
  TRow rwDataPath;
  TRow rwAllUsersPath;
  TRow rwUserPath;

 private:
  TRow MakeRow(const char* pName, bool pChangeable);
};
