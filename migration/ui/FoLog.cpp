/*
 * Builds the log window around a single list and appends lines to it.
 */
#include "migration/ui/FoLog.h"

#include <QListWidget>
#include <QVBoxLayout>

TFoLog::TFoLog(QWidget* pParent) : QWidget(pParent, Qt::Window) {
  setObjectName(QStringLiteral("FoLog"));
  setWindowTitle(QStringLiteral("Log"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lbLog = new QListWidget(this);
  lbLog->setObjectName(QStringLiteral("lbLog"));
  lbLog->setSelectionMode(QAbstractItemView::NoSelection);
  lLayout->addWidget(lbLog);
  resize(640, 400);
}

void TFoLog::AddLine(const QString& pText) {
  // Checked before adding, so the list reaches 5001 lines and the next one starts it anew.
  if (lbLog->count() > kMaxLines) lbLog->clear();
  lbLog->addItem(pText);
}
