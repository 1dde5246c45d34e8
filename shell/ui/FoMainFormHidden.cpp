/*
 * Collects log lines in a list window and asks the application to quit when that window is closed.
 */
#include "shell/ui/FoMainFormHidden.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

TFoMainFormHidden::TFoMainFormHidden(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FoMainFormHidden"));
  setWindowTitle(QStringLiteral("DEBUG"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  LiDebug = new QListWidget(this);
  LiDebug->setObjectName(QStringLiteral("LiDebug"));
  lLayout->addWidget(LiDebug);
  resize(848, 264);
  if (const QScreen* lScreen = QGuiApplication::primaryScreen())
    move(lScreen->availableGeometry().center() - rect().center());
}

void TFoMainFormHidden::AddLog(const QString& pText) {
  // Appending before trimming keeps the newest line: with 500 lines present, the new one makes 501
  // and row 0 goes. takeItem gives up the list's ownership, so the item has to be deleted here.
  LiDebug->addItem(pText);
  while (LiDebug->count() > cMaxLines) delete LiDebug->takeItem(0);
  // Making the newest line current also scrolls the list to it.
  LiDebug->setCurrentRow(LiDebug->count() - 1);
  LiDebug->update();
}

void TFoMainFormHidden::StartLog() { LiDebug->clear(); }

void TFoMainFormHidden::closeEvent(QCloseEvent* pEvent) {
  pEvent->accept();
  // Queued: an end asked for before the message loop runs is kept.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
