#pragma once
// The field choice of an export: the entries of a field catalogue as a
// checkable tree, groups above their fields, ordered by their sort order.
// Each field carries its target column name, which the user may change
// within rules and reset; the catalogue decides which fields are chosen,
// which groups are open and which fields the user may not change.
//
// A field whose group is not in the catalogue is placed at the top level.
#include "exchange/cart/ConvertCustomFieldsLoader.h"
#include "exchange/cart/ExportTreeListModel.h"

class TExportFieldsTreeModel : public TExportTreeListModel {
  Q_OBJECT

 public:
  enum TColumn {
    colName = 0,          // the key of selections
    colCaption,           // shown
    colSortOrder,         // integer
    colDefaultOpen,       // groups
    colDefaultSelected,   // fields
    colEditable,          // fields
    colFieldname,         // shown: the current target name
    colDefaultFieldname,  // empty for groups
    colFieldSource,
    colDatatype,
    colFormatMask,
    kColumnCount
  };
  static constexpr int kMaxTargetNameLength = 64;
  // The characters a target name must not hold, in the order the message
  // lists them.
  static const QString& ForbiddenCharacters();

  explicit TExportFieldsTreeModel(QObject* pParent = nullptr);

  // Rebuilds the tree from the catalogue's entries and applies its defaults.
  void FillFieldList(const TExportColumnDataList& pFieldList);
  // Unchecks everything, restores the default target names, opens the
  // groups marked to open and applies the catalogue's defaults again.
  void ResetToDefault();
  // The fields whose target name is not the default, depth first, and
  // their target names, each joined with "|".
  QString GetChangedItemNames() const;
  QString GetChangedItemValues() const;
  // Gives the first field (without case) of each name the target name at
  // the same place; names without a value, unknown names, fields the user
  // may not change and names that break the rules are skipped.
  void SetChangedItemValues(const QString& pChangedItemNames, const QString& pChangedItemValues);
  // Column captions from the text hook.
  void SetLangStrings();

  bool IsField(const QModelIndex& pRow) const;
  QString TargetName(const QModelIndex& pRow) const { return Text(pRow, colFieldname); }
  QString DefaultTargetName(const QModelIndex& pRow) const { return Text(pRow, colDefaultFieldname); }
  // The target name pText becomes for the field pRow: trimmed, the default
  // when empty, at most 64 characters. False with the message to show when
  // it holds a forbidden character.
  bool CheckTargetName(const QModelIndex& pRow, const QString& pText, QString& pResult,
                       QString& pError) const;

 protected:
  bool IsSelectable(const QModelIndex& pRow) const override;
  bool IsCellEditable(const QModelIndex& pIndex) const override;
  bool SetCellText(const QModelIndex& pIndex, const QString& pText) override;

 private:
  QModelIndex FindGroup(const QString& pName) const;
  void ApplyDefaults();
};
