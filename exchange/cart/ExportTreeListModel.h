#pragma once
// The checkable tree behind an export's choice lists: rows of values in a
// fixed number of columns, the first column holding the key a selection
// names. Every row has a check box; a row with children shows checked,
// unchecked or partly checked after them, and checking it checks its enabled
// rows below. A disabled row keeps its state against every change a user or
// a stored selection makes.
//
// Selections are texts of keys joined with "|" (no escaping). The model
// holds no widgets: a frame shows it, mapping the image index of a row to
// its icon and following its expanded state.
#include <QAbstractItemModel>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/text/LangStringHook.h"

class TExportTreeListModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The images of the rows.
  enum TImageIndex { iiGroupClosed = 0, iiGroupOpen = 1, iiField = 2 };
  // The row's image index, in the check column.
  static constexpr int ImageIndexRole = Qt::UserRole + 1;
  static constexpr QChar kListDivider = QLatin1Char('|');

  explicit TExportTreeListModel(int pColumnCount, QObject* pParent = nullptr);
  ~TExportTreeListModel() override;

  TLangStringHookFunc OnGetLString;
  QString LString(const char* pKey, const char* pDefault) const;

  // The keys of the checked selectable leaves, depth first, joined with "|".
  QString GetCheckedItems() const;
  int GetCheckedItemsCount() const;
  // Checks the first row (depth first, without case) of each key when it is
  // enabled; unknown keys are skipped, rows not named keep their state.
  void SetCheckedItems(const QString& pCheckedItems);

  // Changes between these two reach views as one reset. Nestable.
  void BeginUpdate();
  void EndUpdate();
  void Clear();
  // A new row, unchecked, enabled and collapsed, as last child of pParent
  // (top level for an invalid index); its index in column 0.
  QModelIndex AddRow(const QModelIndex& pParent);

  QVariant Value(const QModelIndex& pRow, int pColumn) const;
  void SetValue(const QModelIndex& pRow, int pColumn, const QVariant& pValue);
  QString Text(const QModelIndex& pRow, int pColumn) const { return Value(pRow, pColumn).toString(); }
  // The row of pIndex in column pColumn.
  QModelIndex Cell(const QModelIndex& pIndex, int pColumn) const;

  Qt::CheckState CheckState(const QModelIndex& pRow) const;
  // As a click on the row: it and its enabled rows below take the state,
  // the rows above follow. False for a disabled row.
  bool SetChecked(const QModelIndex& pRow, bool pChecked);
  // Unchecks every row, disabled ones too.
  void UncheckAll();
  bool IsEnabled(const QModelIndex& pRow) const;
  void SetEnabled(const QModelIndex& pRow, bool pEnabled);
  bool IsExpanded(const QModelIndex& pRow) const;
  // Also switches a group's image between open and closed.
  void SetExpanded(const QModelIndex& pRow, bool pExpanded);
  int ImageIndex(const QModelIndex& pRow) const;
  void SetImageIndex(const QModelIndex& pRow, int pImageIndex);
  // A small number of the derived model's own (what kind of row it is).
  int Tag(const QModelIndex& pRow) const;
  void SetTag(const QModelIndex& pRow, int pTag);

  // The first row, depth first from the top, whose column-0 text is pName.
  QModelIndex FindRow(const QString& pName, Qt::CaseSensitivity pCase) const;
  // Every row depth first, a parent before its children.
  void ForEachRow(const std::function<void(const QModelIndex&)>& pVisit) const;
  // Every row depth first, children before their parent.
  void ForEachRowChildrenFirst(const std::function<void(const QModelIndex&)>& pVisit) const;
  // Orders the rows of every level by the integer in pColumn, ascending;
  // equal values keep their order.
  void SortBy(int pColumn);

  // The column whose cells show the check box and image.
  int CheckColumn() const { return vCheckColumn; }
  void SetCheckColumn(int pColumn) { vCheckColumn = pColumn; }
  bool IsColumnVisible(int pColumn) const;
  void SetColumnVisible(int pColumn, bool pVisible);
  void SetColumnCaption(int pColumn, const QString& pCaption);

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& pIndex) const override;
  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;

 signals:
  void ExpandedChanged(const QModelIndex& pRow, bool pExpanded);
  // After a check change by SetChecked, SetCheckedItems or UncheckAll.
  void CheckStatesChanged();

 protected:
  // Whether a checked leaf counts in a selection (every leaf here).
  virtual bool IsSelectable(const QModelIndex& pRow) const;
  virtual bool IsCellEditable(const QModelIndex& pIndex) const;
  // Takes an edited cell text; false when refused.
  virtual bool SetCellText(const QModelIndex& pIndex, const QString& pText);

 private:
  struct TNode;
  TNode* NodeOf(const QModelIndex& pIndex) const;
  QModelIndex IndexOf(const TNode* pNode, int pColumn = 0) const;
  void ChangeCheck(TNode* pNode, Qt::CheckState pState);
  void CheckBelow(TNode* pNode, Qt::CheckState pState);
  void UpdateGroup(TNode* pGroup);
  // The rows above pNode after their children.
  void UpdateAbove(TNode* pNode);
  void RowChanged(TNode* pNode);

  int vColumnCount;
  int vCheckColumn = 0;
  std::unique_ptr<TNode> vRoot;
  std::vector<bool> vColumnVisible;
  std::vector<QString> vColumnCaptions;
  int vUpdateLevel = 0;
};
