#include "foundation/ui/FoProgressSummary.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

TFoProgressSummary::TFoProgressSummary(QWidget* AOwner) : QDialog(AOwner) {
  // A task-bar button of its own.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(560, 380);
  lbSummary = new QListWidget(this);
  lbSummary->setObjectName(QStringLiteral("lbSummary"));
  lbSummary->setSelectionMode(QAbstractItemView::SingleSelection);
  btClose = new QPushButton(this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setDefault(true);
  connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(btClose);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(lbSummary);
  lLayout->addLayout(lButtons);
}

void TFoProgressSummary::Show(const QString& pTitle) {
  setWindowTitle(pTitle);
  btClose->setText(LookupText(FOnGetLString, "IDBUTTON_CLOSE", "Schließen"));
  exec();
}

void TFoProgressSummary::Add(const QString& pText) {
  // One line per piece, empty pieces between two line breaks included.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  lbSummary->addItems(pText.split(kBreak));
  lbSummary->setCurrentRow(lbSummary->count() - 1);
  lbSummary->scrollToBottom();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QStringList TFoProgressSummary::Lines() const {
  QStringList lLines;
  for (int i = 0; i < lbSummary->count(); ++i) lLines << lbSummary->item(i)->text();
  return lLines;
}

void TFoProgressSummary::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  if (vStarted) return;
  vStarted = true;
  // After the window has appeared, so the lines show as they come.
  QTimer::singleShot(0, this, &TFoProgressSummary::DoActions);
}

void TFoProgressSummary::DoActions() {
  setEnabled(false);
  if (FOnDoActions) FOnDoActions(this);
  vDone = true;
  setEnabled(true);
  btClose->setFocus();
}

void TFoProgressSummary::reject() {
  // Escape or the window's close box do not end a running action.
  if (vDone || !vStarted) QDialog::reject();
}
