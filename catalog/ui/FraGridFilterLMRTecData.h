#pragma once
// The tech-data filter above the order data of a node: up to 32 lists,
// titled by the node's filter header, each offering the values that occur
// among the node's articles together with the values chosen in the other
// lists. The frame shows only for nodes with filters; the text filter
// stands in for the others.
//
// Choosing a value narrows the other lists and, unless the setting
// Catalog/Filter/UseManualFilterSettings is "1", reloads the grid at once;
// in manual mode the user starts the filter with its button.
#include <vector>

#include "catalog/filter/TecDataFilter.h"
#include "catalog/ui/FraGridFilter.h"

class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;
class TfraPartNoTecDataFilterElement;

enum THeightState { thsMinimized, thsMaximized };

class TfraGridFilterLMRTecData : public TfraGridFilter {
  Q_OBJECT

 public:
  static constexpr int kMinHeight = 70;
  static constexpr int kMaxHeight = 200;
  static constexpr int kButtonsWidth = 130;
  static constexpr int kElementHeight = 42;
  static inline const QString kManualModeKey = QStringLiteral("Catalog/Filter/UseManualFilterSettings");

  explicit TfraGridFilterLMRTecData(QWidget* pParent = nullptr);
  ~TfraGridFilterLMRTecData() override;

  bool Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
            TOnGetCurrentTreeType pOnGetCurrentTreeType, TOnGetCurrentNodeData pOnGetCurrentNodeData,
            TNotifyEvent pOnSetFilter, TLangStringHookFunc pOnGetLString) override;
  // Builds the lists from the current node's filter header.
  void FillFilter() override;
  // Fills every list with the values that fit the others' choices.
  bool FillFilterChoices();
  bool GetFilterActive() const override { return !vElements.empty(); }
  // Every list back to its first item; then the filter event.
  void Clear() override;
  void ResetFilter() override;
  TSQLCondition GetSQLWherePart() const override;
  void Minimize() override;
  void Maximize() override;
  void Reposition() override;

  int MaxFilterColumns() const { return vMaxFilterColumns; }
  void SetMaxFilterColumns(int pValue) { vMaxFilterColumns = pValue; }
  int MaxFilterRows() const { return vMaxFilterRows; }
  void SetMaxFilterRows(int pValue) { vMaxFilterRows = pValue; }
  int CurrentFilterColumns() const { return vCurrentFilterColumns; }
  THeightState HeightState() const { return vHeightState; }
  bool ManualMode() const;

  int ElementCount() const { return int(vElements.size()); }
  TfraPartNoTecDataFilterElement* Element(int pIndex) const;

  // Handlers of the form's controls.
  void btClearFilterClick();
  void btStartFilterClick();
  void imgMinimizeClick() { Minimize(); }
  void imgMaximizeClick() { Maximize(); }

  QLabel* LaFilterTitle;
  QWidget* paButtons;
  QToolButton* imgMinimize;
  QToolButton* imgMaximize;
  QToolButton* btClearFilter;
  QToolButton* btStartFilter;
  QScrollArea* scrFilter;
  QWidget* paFilterData;

 protected:
  void LeaveFillMode() override;
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  TTecDataFilterNode FilterNode(bool& pHasNode) const;
  QStringList ChosenKeys() const;
  void SelectItem(TfraPartNoTecDataFilterElement* pElement);
  void ArrangeElements();
  void ApplyHeightState();
  int ChromeHeight() const;
  void UpdateButtonStates();
  void RemoveElements();

  std::vector<TfraPartNoTecDataFilterElement*> vElements;
  QGridLayout* vGrid;
  int vMaxFilterColumns = -1;
  int vMaxFilterRows = -1;
  int vCurrentFilterColumns = -1;
  int vCurrentFilterRows = -1;
  int vDefaultFilterWidth = 200;
  THeightState vHeightState = thsMaximized;
};
