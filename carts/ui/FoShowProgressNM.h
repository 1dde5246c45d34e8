#pragma once
// The small progress window of a cart window: two text lines and a bar,
// without border, above its owner. Long cart work (renumbering,
// recalculation, pasting) reports through Progress, which lets the
// interface repaint between the steps.
#include <QWidget>

class QLabel;
class QProgressBar;

class TFoShowProgressNM : public QWidget {
  Q_OBJECT

 public:
  explicit TFoShowProgressNM(QWidget* pOwner = nullptr);

  void SetText1(const QString& pValue);
  void SetText2(const QString& pValue);
  // Sets both lines and the bar (0 to pMax, at 0) and shows the window,
  // centred on its owner.
  void Show(const QString& pText1, const QString& pText2, int pMax);
  // Only while visible: the lines asked for, a step, then a repaint with
  // the pending events processed.
  void Progress(const QString& pText1, const QString& pText2, bool pUseText1, bool pUseText2, bool pAddStep);
  // One step, never past the maximum.
  void Step();
  void Refresh();
  void Close();

  QString Text1() const;
  QString Text2() const;
  int Position() const;
  int Maximum() const;

  QLabel* LaProgress1;
  QLabel* LaProgress2;
  QProgressBar* pBar;
};
