#pragma once
// The field choice frame of the exports: the catalogue's fields with their
// target column names. A field's target name is edited in a line with one
// button that puts the default name back (disabled while the name is the
// default); a name with a forbidden character is refused with a message
// and stays in the editor.
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "exchange/cart/ExportFieldsTreeModel.h"
#include "exchange/ui/FraExportTreeListBase.h"

class QAction;

// The editor of a target name.
class TExportFieldNameEditor : public QLineEdit {
  Q_OBJECT

 public:
  TExportFieldNameEditor(const QString& pDefault, const QString& pHint, QWidget* pParent);
  QAction* ResetAction() const { return vReset; }

 private:
  QString vDefault;
  QAction* vReset;
};

class TExportFieldNameDelegate : public TExportTreeListDelegate {
  Q_OBJECT

 public:
  TExportFieldNameDelegate(TExportFieldsTreeModel* pModel, QObject* pParent);

  std::function<QString()> OnResetHint;
  std::function<void(const QString& pMessage)> OnShowMessage;

  QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& pOption,
                        const QModelIndex& pIndex) const override;
  void setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const override;
  void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const override;
  // The open editor, none when no name is edited.
  TExportFieldNameEditor* OpenEditor() const { return vEditor; }
  // Takes the open editor's name when it is valid and closes the editor;
  // false when a name was refused (the editor closes unchanged).
  bool PostEditor();

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override;

 private:
  // False, after the message, when the editor's name is refused.
  bool Accepts(TExportFieldNameEditor* pEditor);

  TExportFieldsTreeModel* vModel;
  mutable QPointer<TExportFieldNameEditor> vEditor;
  mutable QPersistentModelIndex vEditedIndex;
  bool vShowingMessage = false;
};

class TFraExportFieldsTreeList : public TFraExportTreeListBase {
  Q_OBJECT

 public:
  // pModel is not owned; without one the frame makes its own.
  explicit TFraExportFieldsTreeList(QWidget* pParent = nullptr, TExportFieldsTreeModel* pModel = nullptr);

  TExportFieldsTreeModel* Fields() const { return vFields; }
  TExportFieldNameDelegate* NameDelegate() const { return vDelegate; }

  void SetLangStrings() override;
  void FillFieldList(const TExportColumnDataList& pFieldList) { vFields->FillFieldList(pFieldList); }
  QString GetChangedItemNames() const { return vFields->GetChangedItemNames(); }
  QString GetChangedItemValues() const { return vFields->GetChangedItemValues(); }
  void SetChangedItemValues(const QString& pNames, const QString& pValues) {
    vFields->SetChangedItemValues(pNames, pValues);
  }
  void ResetToDefault() { vFields->ResetToDefault(); }
  // Takes a pending edit of a target name.
  bool PostEditor() { return vDelegate->PostEditor(); }

  // Shows a refused name's message; the system's message box unless set.
  std::function<void(const QString& pMessage)> OnShowMessage;

 private:
  static TExportFieldsTreeModel* ModelFor(TExportFieldsTreeModel* pModel, QWidget* pOwner);

  TExportFieldsTreeModel* vFields;
  TExportFieldNameDelegate* vDelegate;
};
