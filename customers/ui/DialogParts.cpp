/*
 * Builds the button row and wires OK and Cancel to the dialog's accept and reject. The buttons
 * belong to the dialog, so the returned struct only lends pointers to them and they must not be
 * used after the dialog is gone.
 */
#include "customers/ui/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDialogButtons AddDialogButtons(QDialog* pDialog, QVBoxLayout* pLayout, const QString& pOKCaption,
                                const QString& pOKObjectName) {
  TDialogButtons b{new QPushButton(pOKCaption, pDialog), new QPushButton(QStringLiteral("Abbrechen"), pDialog),
                   new QPushButton(QStringLiteral("?"), pDialog)};
  b.vOK->setObjectName(pOKObjectName);
  b.vOK->setDefault(true);
  // The caller has to enable this button once its input is complete; nothing in here does so.
  b.vOK->setEnabled(false);
  b.vCancel->setObjectName(QStringLiteral("btCancel"));
  b.vHelp->setObjectName(QStringLiteral("btHelp"));

  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(b.vOK);
  row->addWidget(b.vCancel);
  row->addWidget(b.vHelp);
  pLayout->addLayout(row);

  QObject::connect(b.vOK, &QPushButton::clicked, pDialog, &QDialog::accept);
  QObject::connect(b.vCancel, &QPushButton::clicked, pDialog, &QDialog::reject);
  return b;
}
