/*
 * Shows a list of catalogue titles and returns the row the user picked. ChooseReleaseInDialog
 * wraps this in a function object that builds a new dialog for each call, adds the titles in their
 * order and runs GO, so a row number is also the index in the caller's list. Entries have to be
 * added before GO, which blocks until the dialog closes.
 */
#include "shell/ui/FoSelectCatalog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFoSelectCatalog::TFoSelectCatalog(QWidget* pParent) : QDialog(pParent) {
  setObjectName(QStringLiteral("FoSelectCatalog"));
  setWindowTitle(QStringLiteral("Katalogauswahl"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(4, 4, 4, 4);
  LiReleases = new QListWidget(this);
  LiReleases->setObjectName(QStringLiteral("LiReleases"));
  lLayout->addWidget(LiReleases, 1);
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(QStringLiteral("Hilfe"), this);
  btHelp->setVisible(false);
  btOK = new QPushButton(QStringLiteral("Speichern"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  lButtons->addWidget(btHelp);
  lButtons->addStretch(1);
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lLayout->addLayout(lButtons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(LiReleases, &QListWidget::itemSelectionChanged, this, &TFoSelectCatalog::LiReleasesClick);
  connect(LiReleases, &QListWidget::itemDoubleClicked, this, &TFoSelectCatalog::LiReleasesDblClick);
  resize(365, 168);
  if (const QScreen* lScreen = QGuiApplication::primaryScreen())
    move(lScreen->availableGeometry().center() - rect().center());
}

void TFoSelectCatalog::Clear() { LiReleases->clear(); }

void TFoSelectCatalog::Add(const QString& pText, bool pIsDefault) {
  LiReleases->addItem(pText);
  // The new entry is the last row, hence count minus one; a preset that matches no index, such as
  // -1, leaves this step out for every title.
  if (pIsDefault) LiReleases->setCurrentRow(LiReleases->count() - 1);
}

void TFoSelectCatalog::LiReleasesClick() { btOK->setEnabled(LiReleases->currentRow() >= 0); }

// Goes through the OK button rather than accepting directly, so a double click obeys the same
// enabled state as a click on OK.
void TFoSelectCatalog::LiReleasesDblClick() {
  LiReleasesClick();
  if (btOK->isEnabled()) btOK->click();
}

int TFoSelectCatalog::GO(const QString& pTitle, const QString& pOKCaption, const QString& pCancelCaption) {
  setWindowTitle(pTitle);
  btOK->setText(pOKCaption);
  btCancel->setText(pCancelCaption);
  // Needed because an empty list or one without a preset emits no selection change: with no
  // entries currentRow is -1 and OK is disabled before the dialog appears.
  LiReleasesClick();
  return exec() == QDialog::Accepted ? LiReleases->currentRow() : -1;
}

TReleaseChooser ChooseReleaseInDialog() {
  return [](const QStringList& pTitles, int pPreset, const QString& pCaption, const QString& pOKCaption,
            const QString& pCancelCaption) {
    TFoSelectCatalog lForm;
    lForm.Clear();
    for (int i = 0; i < pTitles.size(); ++i) lForm.Add(pTitles[i], i == pPreset);
    return lForm.GO(pCaption, pOKCaption, pCancelCaption);
  };
}
