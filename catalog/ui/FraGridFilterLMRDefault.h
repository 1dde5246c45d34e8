#pragma once
// The text filter above an article grid: a field chosen in the combo box
// and a value typed beside it. "[Komplett]" shows all rows again at once;
// for the other fields the value panel shows and the grid reloads when the
// button is pressed or Enter is typed in a value that is not empty.
#include <memory>
#include <vector>

#include "catalog/filter/DefaultFilter.h"
#include "catalog/ui/FraGridFilter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

class TfraGridFilterLMRDefault : public TfraGridFilter {
  Q_OBJECT

 public:
  explicit TfraGridFilterLMRDefault(QWidget* pParent = nullptr);
  ~TfraGridFilterLMRDefault() override;

  bool Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
            TOnGetCurrentTreeType pOnGetCurrentTreeType, TOnGetCurrentNodeData pOnGetCurrentNodeData,
            TNotifyEvent pOnSetFilter, TLangStringHookFunc pOnGetLString) override;
  void DeInit() override;
  // The entries for the current tree; none without a current node.
  void FillFilter() override;
  bool GetFilterActive() const override { return true; }
  // The first entry, an empty value.
  void Clear() override;
  void ResetFilter() override;
  // The chosen field compared with the value, bound; empty for "[Komplett]".
  TSQLCondition GetSQLWherePart() const override;

  int EntryCount() const { return int(vKeylist.size()); }
  const TLMRDefaultFilterEntry* Entry(int pIndex) const;

  // Handlers of the form's controls.
  void CoFilterSelectionPropertiesChange();
  void edFilterContentPropertiesChange();
  void btActivateFilterClick();

  QWidget* paFilter;
  QComboBox* CoFilterSelection;
  QWidget* paFilterContent;
  QLabel* LaFilterContains;
  QLineEdit* edFilterContent;
  QToolButton* btActivateFilter;

 private:
  QString Prefix() const;

  std::vector<std::unique_ptr<TLMRDefaultFilterEntry>> vKeylist;
};
