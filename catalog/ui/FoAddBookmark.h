#pragma once
// The dialog that names a new bookmark. OK is possible only with a name.
#include <QDialog>

#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFoAddBookmark : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3300;

  explicit TFoAddBookmark(QWidget* pParent = nullptr);

  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  // Titles and captions in the current interface language.
  void SetLangstrings();

  QLineEdit* txtBookmarkName;
  QLabel* lblBookmarkName;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* pEvent) override;

 private:
  TLangStringHookFunc FOnGetLString;
};
