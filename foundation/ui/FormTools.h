#pragma once
// Small helpers shared by the system's forms.
//
// While a modal box is shown, the application's stay-on-top windows (the
// start screen, for one) are set back so that they cannot cover the box;
// they are restored when the box closes.
#include <QList>
#include <QPointer>
#include <QWidget>

class TTopMostSuspender {
 public:
  explicit TTopMostSuspender(const QWidget* pExcept);
  ~TTopMostSuspender();
  TTopMostSuspender(const TTopMostSuspender&) = delete;
  TTopMostSuspender& operator=(const TTopMostSuspender&) = delete;

 private:
  QList<QPointer<QWidget>> vLowered;
};

// A white window background, as every form of the system has.
void SetWhiteBackground(QWidget* pWidget);

