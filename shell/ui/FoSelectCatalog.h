#pragma once
// The dialog in which the user chooses the catalogue release at start-up
// when several are installed. OK is enabled only while an entry is
// selected; a double click chooses at once.
#include <QDialog>

#include "shell/CatalogReleaseSelector.h"

class QListWidget;
class QPushButton;

class TFoSelectCatalog : public QDialog {
  Q_OBJECT

 public:
  explicit TFoSelectCatalog(QWidget* pParent = nullptr);

  void Clear();
  void Add(const QString& pText, bool pIsDefault);
  // The chosen index, -1 when cancelled.
  int GO(const QString& pTitle, const QString& pOKCaption, const QString& pCancelCaption);

  QListWidget* LiReleases;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  void LiReleasesClick();
  void LiReleasesDblClick();
};

// The release choice in this dialog, centred on the screen.
TReleaseChooser ChooseReleaseInDialog();
