#pragma once
// Crossfold's main window: the log lines in a read-only list, shown only in
// debug mode with a task bar button of its own. The list starts anew once it
// holds more than kMaxLines lines.
#include <QWidget>

class QListWidget;

class TFoLog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 5000;

  explicit TFoLog(QWidget* pParent = nullptr);

  void AddLine(const QString& pText);

  QListWidget* lbLog;
};
