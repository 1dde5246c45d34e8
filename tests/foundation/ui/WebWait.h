#pragma once
// Runs a script in a page and waits for its result.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <memory>

inline QVariant RunScript(QWebEnginePage* pPage, const QString& pScript) {
  auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
  pPage->runJavaScript(pScript, [result](const QVariant& v) { *result = {true, v}; });
  QDeadlineTimer deadline(20000);
  while (!result->first && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return result->second;
}
