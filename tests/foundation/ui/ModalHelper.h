#pragma once
// Acts on the next modal dialog once it is shown (from inside its event loop).
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

template <class Dialog>
void WhenModal(std::function<void(Dialog*)> pAction, int pMaxWaitMs = 5000) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  const int maxTries = pMaxWaitMs / 10;
  QObject::connect(timer, &QTimer::timeout, [timer, tries, maxTries, pAction] {
    auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dlg && ++*tries < maxTries) return;
    timer->stop();
    timer->deleteLater();
    if (dlg) pAction(dlg);
  });
  timer->start(10);
}
