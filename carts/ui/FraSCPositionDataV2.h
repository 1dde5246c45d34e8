#pragma once
// The positions tab of a cart window: the view selection and the row
// height above the position tree list that the tree-list controller drives.
#include <QFrame>

#include "foundation/text/LangStringHook.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class TSCPositionTreeList;

class TfraSCPositionDataV2 : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kMinLineHeight = 17;
  static constexpr int kMaxLineHeight = 51;
  static constexpr int kLineHeightStep = 3;

  explicit TfraSCPositionDataV2(QWidget* pParent = nullptr);

  bool Init(TLangStringHookFunc pOnGetLString);
  void DeInit() {}
  void SetLangStrings();
  // Places the controller's tree list below the settings; none takes it out.
  void SetTreeList(TSCPositionTreeList* pTreeList);
  TSCPositionTreeList* TreeList() const { return cxTLPosition; }
  // The row height of the tree list; a value outside the range is ignored.
  void LineHeightChanged(int pValue);

  QFrame* paTreeSettings;
  QComboBox* CoTreeListViewSelection;
  QLabel* LaPosHeightSelection;
  QSpinBox* edLinecount;

 protected:
  // Hints over the tree list no wider than the column under the mouse.
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

 private:
  TSCPositionTreeList* cxTLPosition = nullptr;
  QVBoxLayout* vLayout;
  TLangStringHookFunc FOnGetLString;
};
