/*
 * Builds the OK / Cancel / ? row of a dialog, labels its buttons and centres the dialog. The
 * functions share no state, but the order counts: OK and Cancel are created without a text and
 * stay blank until SetBookmarkButtonTexts has run on them, while help has its ? from the start.
 */
#include "catalog/ui/BookmarkDialogTools.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TBookmarkDialogButtons AddBookmarkDialogButtons(QDialog* pDialog, QVBoxLayout* pLayout) {
  TBookmarkDialogButtons lButtons{new QPushButton(pDialog), new QPushButton(pDialog),
                                  new QPushButton(QStringLiteral("?"), pDialog)};
  lButtons.vOk->setObjectName(QStringLiteral("btnOk"));
  lButtons.vOk->setDefault(true);
  lButtons.vCancel->setObjectName(QStringLiteral("btnCancel"));
  lButtons.vHelp->setObjectName(QStringLiteral("btnHelp"));
  // Enter means OK only, also while OK is disabled and another button has the focus.
  lButtons.vCancel->setAutoDefault(false);
  lButtons.vHelp->setAutoDefault(false);
  auto* lRow = new QHBoxLayout;
  lRow->addStretch();
  lRow->addWidget(lButtons.vOk);
  lRow->addWidget(lButtons.vCancel);
  lRow->addWidget(lButtons.vHelp);
  pLayout->addLayout(lRow);
  QObject::connect(lButtons.vOk, &QPushButton::clicked, pDialog, &QDialog::accept);
  QObject::connect(lButtons.vCancel, &QPushButton::clicked, pDialog, &QDialog::reject);
  return lButtons;
}

void SetBookmarkButtonTexts(const TLangStringHookFunc& pHook, QPushButton* pOk, QPushButton* pCancel) {
  pOk->setText(HookText(pHook, QStringLiteral("IDBUTTON_OK"), QStringLiteral("Ok")));
  pCancel->setText(HookText(pHook, QStringLiteral("IDBUTTON_CANCEL"), QStringLiteral("Abbrechen")));
}

void CentreOnScreen(QDialog* pDialog) {
  const QScreen* lScreen = pDialog->screen() ? pDialog->screen() : QGuiApplication::primaryScreen();
  if (!lScreen) return;
  // frameGeometry includes the window frame and move places that frame's corner, so both work on
  // the same rectangle. availableGeometry leaves out space taken by task bars. Without a screen
  // the dialog stays where it is.
  QRect lFrame = pDialog->frameGeometry();
  lFrame.moveCenter(lScreen->availableGeometry().center());
  pDialog->move(lFrame.topLeft());
}
