/*
 * Runs a modal dialog that shows a text the user accepts or declines. GO calls Prepare, which
 * loads the file and sets the captions, and then blocks in exec until a button or the window's
 * close button ends it. Prepare also keeps the file name in vFileName, which the save button later
 * uses as source and as preset for the copy.
 */
#include "exchange/ui/FoShowEDIAGB.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FraShowInfoFile.h"
#include "foundation/values/TempFileBeside.h"

TFoShowEDIAGB::TFoShowEDIAGB(QWidget* pParent)
    : QDialog(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setModal(true);
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);
  resize(720, 560);
  auto* lLayout = new QVBoxLayout(this);
  fraInfo = new TfraShowInfoFile(this);
  lLayout->addWidget(fraInfo, 1);
  ckAGBnomoreShown = new QCheckBox(this);
  lLayout->addWidget(ckAGBnomoreShown);
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(tr("Hilfe"), this);
  btSaveAGB = new QPushButton(this);
  btOK = new QPushButton(this);
  btCancel = new QPushButton(this);
  btOK->setDefault(true);
  lButtons->addWidget(btHelp);
  lButtons->addWidget(btSaveAGB);
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lLayout->addLayout(lButtons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  connect(btSaveAGB, &QPushButton::clicked, this, &TFoShowEDIAGB::btSaveAGBClick);
  // The title is read from the button when the dialog opens, so it shows the caption set by
  // Prepare. A caller can replace this function to get a target without a file dialog.
  OnAskSaveFileName = [this](const QString& pPreset) {
    return QFileDialog::getSaveFileName(this, btSaveAGB->text(), pPreset);
  };
}

bool TFoShowEDIAGB::Prepare(const QString& pOKCaption, const QString& pCancelCaption,
                            const QString& pFileName, const QString& pCheckCaption,
                            const QString& pSaveCaption) {
  fraInfo->Init();
  // Loading comes first, so a failure leaves the captions and vFileName as they were.
  if (!fraInfo->LoadFile(pFileName)) return false;
  vFileName = pFileName;
  btOK->setText(pOKCaption);
  btCancel->setText(pCancelCaption);
  ckAGBnomoreShown->setText(pCheckCaption);
  btSaveAGB->setText(pSaveCaption);
  // Centres the dialog on the parent's top-level window, in screen coordinates. Over a window at
  // 100,100 of 1000 by 800, a dialog of 720 by 560 goes to 599-359, 499-279, which is 240,220.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  return true;
}

bool TFoShowEDIAGB::GO(const QString& pOKCaption, const QString& pCancelCaption, bool& pDontShowAgain,
                       const QString& pFileName, const QString& pCheckCaption, const QString& pSaveCaption) {
  // Cleared before anything can fail, so the caller's flag is false after a failed load and also
  // after a cancel with the box ticked.
  pDontShowAgain = false;
  if (!Prepare(pOKCaption, pCancelCaption, pFileName, pCheckCaption, pSaveCaption)) return false;
  const bool lAccepted = exec() == QDialog::Accepted;
  pDontShowAgain = lAccepted && ckAGBnomoreShown->isChecked();
  return lAccepted;
}

void TFoShowEDIAGB::btSaveAGBClick() {
  if (!OnAskSaveFileName) return;
  const QString lTarget = OnAskSaveFileName(QFileInfo(vFileName).fileName());
  // Besides a cancelled choice, this stops a copy of the file onto itself.
  if (lTarget.isEmpty() || QFileInfo(lTarget).absoluteFilePath() == QFileInfo(vFileName).absoluteFilePath())
    return;
  QFile lSource(vFileName);
  if (!lSource.open(QIODevice::ReadOnly)) return;
  const QByteArray lBytes = lSource.readAll();
  // Whole or not at all; a failure is not reported.
  tTempFileBeside lTemp(lTarget);
  QFile lOut(lTemp.Path());
  // write may only fill the buffer, so flush is needed to notice a failed write before Commit.
  if (!lOut.open(QIODevice::WriteOnly) || lOut.write(lBytes) != lBytes.size() || !lOut.flush()) return;
  lOut.close();
  lTemp.Commit();
}
