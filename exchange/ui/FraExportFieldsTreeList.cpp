/*
 * Lets the user rename export fields inside the tree and keeps refused names out of the model. The
 * delegate opens a line editor for a field's name cell and remembers both editor and index.
 * Leaving the editor by key or focus passes through eventFilter, which asks Accepts before the
 * standard delegate may commit. PostEditor does the same on request, so a caller should use it
 * before reading the names while an edit may be pending. The frame supplies the delegate's texts
 * and message display.
 */
#include "exchange/ui/FraExportFieldsTreeList.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeView>

#include "foundation/ui/FoMessageBox.h"

TExportFieldNameEditor::TExportFieldNameEditor(const QString& pDefault, const QString& pHint,
                                               QWidget* pParent)
    : QLineEdit(pParent), vDefault(pDefault) {
  setObjectName(QStringLiteral("edtFieldname"));
  setMaxLength(TExportFieldsTreeModel::kMaxTargetNameLength);
  setFrame(false);
  vReset = addAction(QApplication::style()->standardIcon(QStyle::SP_DialogResetButton), TrailingPosition);
  vReset->setObjectName(QStringLiteral("actResetToDefault"));
  vReset->setToolTip(pHint);
  // Only the editor's text is reset; the model gets the default name when the edit is committed.
  connect(vReset, &QAction::triggered, this, [this] { setText(vDefault); });
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& pText) { vReset->setEnabled(pText != vDefault); });
}

TExportFieldNameDelegate::TExportFieldNameDelegate(TExportFieldsTreeModel* pModel, QObject* pParent)
    : TExportTreeListDelegate(pParent), vModel(pModel) {}

QWidget* TExportFieldNameDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem& pOption,
                                                const QModelIndex& pIndex) const {
  // Other columns and rows that are not fields get the base delegate's editor, which the name
  // checks below leave alone.
  if (pIndex.column() != TExportFieldsTreeModel::colFieldname || !vModel->IsField(pIndex))
    return TExportTreeListDelegate::createEditor(pParent, pOption, pIndex);
  auto* lEditor = new TExportFieldNameEditor(vModel->DefaultTargetName(pIndex),
                                             OnResetHint ? OnResetHint() : QString(), pParent);
  vEditor = lEditor;
  // The persistent index follows its row when the model changes and turns invalid when the row
  // goes away, which Accepts relies on.
  vEditedIndex = pIndex;
  return lEditor;
}

void TExportFieldNameDelegate::setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const {
  auto* lEditor = qobject_cast<TExportFieldNameEditor*>(pEditor);
  if (!lEditor) return TExportTreeListDelegate::setEditorData(pEditor, pIndex);
  lEditor->setText(vModel->TargetName(pIndex));
  // setText emits textChanged only for a changed text. An empty name in a new, still empty editor
  // would not update the button, so its state is set here too.
  lEditor->ResetAction()->setEnabled(lEditor->text() != vModel->DefaultTargetName(pIndex));
}

void TExportFieldNameDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel,
                                            const QModelIndex& pIndex) const {
  auto* lEditor = qobject_cast<TExportFieldNameEditor*>(pEditor);
  if (!lEditor) return TExportTreeListDelegate::setModelData(pEditor, pModel, pIndex);
  pModel->setData(pIndex, lEditor->text(), Qt::EditRole);
}

// Returns true for a valid name, and also when the edited row no longer exists, since there is
// nothing left to check the name against.
bool TExportFieldNameDelegate::Accepts(TExportFieldNameEditor* pEditor) {
  // The message can take the focus from the editor, and that FocusOut leads back here. The flag
  // refuses it without a second message, and eventFilter then keeps the editor open.
  if (vShowingMessage) return false;
  QString lName;
  QString lError;
  if (!vEditedIndex.isValid() || vModel->CheckTargetName(vEditedIndex, pEditor->text(), lName, lError))
    return true;
  vShowingMessage = true;
  if (OnShowMessage) OnShowMessage(lError);
  vShowingMessage = false;
  pEditor->setFocus();
  return false;
}

bool TExportFieldNameDelegate::eventFilter(QObject* pObject, QEvent* pEvent) {
  auto* lEditor = qobject_cast<TExportFieldNameEditor*>(pObject);
  if (lEditor) {
    bool lCommits = pEvent->type() == QEvent::FocusOut;
    if (pEvent->type() == QEvent::KeyPress) {
      const int lKey = static_cast<QKeyEvent*>(pEvent)->key();
      lCommits =
          lKey == Qt::Key_Return || lKey == Qt::Key_Enter || lKey == Qt::Key_Tab || lKey == Qt::Key_Backtab;
    }
    // A refused name stays in the editor.
    if (lCommits && !Accepts(lEditor)) return true;
  }
  return TExportTreeListDelegate::eventFilter(pObject, pEvent);
}

bool TExportFieldNameDelegate::PostEditor() {
  TExportFieldNameEditor* lEditor = vEditor;
  if (!lEditor) return true;
  const bool lAccepted = Accepts(lEditor);
  if (lAccepted) emit commitData(lEditor);
  // The editor closes in both cases. After a refusal no commitData was emitted, so the model keeps
  // its old name.
  emit closeEditor(lEditor, QAbstractItemDelegate::NoHint);
  return lAccepted;
}

// Runs before the base constructor, which needs a finished model. The frame cannot be the parent
// at that point, so pOwner stands in until the constructor body takes the model over.
TExportFieldsTreeModel* TFraExportFieldsTreeList::ModelFor(TExportFieldsTreeModel* pModel, QWidget* pOwner) {
  return pModel ? pModel : new TExportFieldsTreeModel(pOwner);
}

TFraExportFieldsTreeList::TFraExportFieldsTreeList(QWidget* pParent, TExportFieldsTreeModel* pModel)
    : TFraExportTreeListBase(ModelFor(pModel, pParent), pParent),
      vFields(static_cast<TExportFieldsTreeModel*>(Model())) {
  setObjectName(QStringLiteral("FraExportFieldsTreeList"));
  // A model made here belongs to the frame.
  if (!pModel) vFields->setParent(this);
  vDelegate = new TExportFieldNameDelegate(vFields, this);
  vDelegate->OnResetHint = [this] {
    return LString("IDCONVERT_RESETTOSTANDARD", "Auf Standardwert zurücksetzen");
  };
  vDelegate->OnShowMessage = [this](const QString& pMessage) {
    // Tested when a message is due, so a handler set on the frame after construction is used as
    // well.
    if (OnShowMessage)
      OnShowMessage(pMessage);
    else
      ShowMessageBox(this, pMessage, QString(), mbtOK, {LString("IDBUTTON_OK", "Ok")});
  };
  tlItems->setItemDelegate(vDelegate);
  tlItems->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The base class stretches the columns, and a stretched section ignores resizeColumnToContents;
  // Interactive makes the fitting below work and lets the user drag the widths.
  tlItems->header()->setSectionResizeMode(QHeaderView::Interactive);
  tlItems->header()->setStretchLastSection(true);
  // The shown names fit, also those of a group opened later.
  const auto lFit = [this] { tlItems->resizeColumnToContents(TExportFieldsTreeModel::colCaption); };
  connect(vFields, &QAbstractItemModel::modelReset, this, lFit);
  connect(tlItems, &QTreeView::expanded, this, lFit);
  lFit();
  SetLangStrings();
}

void TFraExportFieldsTreeList::SetLangStrings() {
  lblDescrText->setText(LString("IDCONVERT_EXPORTCOLUMNS_DESCRIPTION",
                                "Bitte wählen Sie die zu exportierenden Datenfelder aus.\r\nSie können die "
                                "Feldnamen in der rechten Spalte nach Ihren Wünschen anpassen.")
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The model needs the lookup before it sets its own texts in the next call.
  vFields->OnGetLString = OnGetLString();
  vFields->SetLangStrings();
}
