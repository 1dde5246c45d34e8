#pragma once
// The export wizard's steps as a chain of arrows: tabs up to the selected
// one white, the later ones light grey, every tab but the last ending in an
// arrow head drawn in the next tab's colour, the selected or hovered tab's
// text dark red, enabled unselected tabs bold.
#include <QColor>
#include <QTabBar>

class TPCWorkflowPainter : public QTabBar {
  Q_OBJECT

 public:
  explicit TPCWorkflowPainter(QWidget* pParent = nullptr);

  static int GetStyleID() { return 66; }
  static QString GetStyleName() { return QStringLiteral("Workflow"); }
  static bool HasLookAndFeel() { return false; }

  static inline const QColor kBorder{0xCC, 0xCC, 0xCC};
  static inline const QColor kDone{0xFF, 0xFF, 0xFF};
  static inline const QColor kLater{0xEE, 0xEE, 0xEE};
  static inline const QColor kHot{0x99, 0x00, 0x00};

  // Client width less 6, shared by the visible tabs, less 1 each.
  int TabWidth() const;

 protected:
  QSize tabSizeHint(int pIndex) const override;
  QSize minimumTabSizeHint(int pIndex) const override;
  void paintEvent(QPaintEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  int VisibleCount() const;
};
