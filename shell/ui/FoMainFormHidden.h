#pragma once
// The program's main form, never shown except in debug mode, where it is
// the debug log window: the log's lines in a list of at most 500, the
// newest selected. Closing it ends the program.
#include <QWidget>

class QListWidget;

class TFoMainFormHidden : public QWidget {
  Q_OBJECT

 public:
  static constexpr int cMaxLines = 500;

  explicit TFoMainFormHidden(QWidget* pParent = nullptr);

  void AddLog(const QString& pText);
  void StartLog();
  void StopLog() {}

  QListWidget* LiDebug;

 protected:
  void closeEvent(QCloseEvent* pEvent) override;
};
