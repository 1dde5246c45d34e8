#pragma once
// A window that runs one long action and lists its result lines as they
// come: the action starts once, when the window is first shown, with the
// window disabled while it runs; then the close button ends it.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QListWidget;
class QPushButton;
class TFoProgressSummary;

using TProgressSummaryAction = std::function<void(TFoProgressSummary* Sender)>;

class TFoProgressSummary : public QDialog {
  Q_OBJECT

 public:
  explicit TFoProgressSummary(QWidget* AOwner = nullptr);

  void SetOnGetLString(TLangStringHookFunc p) { FOnGetLString = std::move(p); }
  void SetOnDoActions(TProgressSummaryAction p) { FOnDoActions = std::move(p); }
  // Sets the title and the close button's text and shows the window modally.
  void Show(const QString& pTitle);
  // Appends the lines of pText (split at line breaks), selects the last
  // and lets the window repaint.
  void Add(const QString& pText);
  QStringList Lines() const;
  // Whether the action has ended.
  bool ActionsDone() const { return vDone; }

  QListWidget* lbSummary;
  QPushButton* btClose;

 protected:
  void showEvent(QShowEvent* pEvent) override;
  void reject() override;

 private:
  void DoActions();

  TLangStringHookFunc FOnGetLString;
  TProgressSummaryAction FOnDoActions;
  bool vStarted = false;
  bool vDone = false;
};
