/*
 * Lists bookmarks as editable rows, in which the user renames or deletes them or jumps to their
 * node. The caller fills the list with AddRow and reads the outcome with Rows; in between, changes
 * live only in the tree widget. A double click acts by column: on the node it navigates, on the
 * name it opens the editor. Each row carries its key in a hidden column, which sets the order and
 * is the target of the navigation.
 */
#include "catalog/ui/FoManageBookmarks.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalog/ui/BookmarkDialogTools.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FormTools.h"

namespace {

// Only the bookmark name is edited in place.
class TNameOnlyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Rows are flagged editable as a whole, so the limit to one column is set here: without an
  // editor, Qt starts no editing.
  QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& pOption,
                        const QModelIndex& pIndex) const override {
    if (pIndex.column() != TFoManageBookmarks::colNodeCaption) return nullptr;
    return QStyledItemDelegate::createEditor(pParent, pOption, pIndex);
  }
};

}  // namespace

TFoManageBookmarks::TFoManageBookmarks(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoManageBookmarks"));
  SetWhiteBackground(this);
  resize(560, 360);
  tlBookmarks = new QTreeWidget(this);
  tlBookmarks->setObjectName(QStringLiteral("tlBookmarks"));
  tlBookmarks->setColumnCount(4);
  tlBookmarks->setRootIsDecorated(false);
  // Hidden but still filled: sorting, navigation and Rows all read the key from here.
  tlBookmarks->setColumnHidden(colNodeKey, true);
  // The view does not take ownership of a delegate; the tree is its parent so that it gets
  // deleted.
  tlBookmarks->setItemDelegate(new TNameOnlyDelegate(tlBookmarks));
  tlBookmarks->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
  // Rows stand in key order, whatever the order of the AddRow calls. Keys compare as text, so "10"
  // comes before "9".
  tlBookmarks->sortByColumn(colNodeKey, Qt::AscendingOrder);
  tlBookmarks->setSortingEnabled(true);
  // Keeps the user from sorting by another column.
  tlBookmarks->header()->setSectionsClickable(false);
  // The last column holds the delete button and keeps its fixed width; the name column takes the
  // spare room instead.
  tlBookmarks->header()->setStretchLastSection(false);
  tlBookmarks->header()->setSectionResizeMode(colNodeCaption, QHeaderView::Stretch);
  // Headers framed on all four sides.
  tlBookmarks->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { border: 1px solid rgb(204, 204, 204); padding: 2px; }"));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(tlBookmarks, 1);
  const TBookmarkDialogButtons lButtons = AddBookmarkDialogButtons(this, lLayout);
  btnOk = lButtons.vOk;
  btnCancel = lButtons.vCancel;
  btnHelp = lButtons.vHelp;
  connect(btnHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  connect(tlBookmarks, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* pItem, int pColumn) { NodeDoubleClick(pItem, pColumn); });
  // The list is still empty and no hook is set, so this gives first captions only; SetLangstrings
  // is called again once a hook is there.
  SetLangstrings();
}

void TFoManageBookmarks::SetLangstrings() {
  setWindowTitle(HookText(FOnGetLString, QStringLiteral("IDMANAGEBOOKMARKS_DIALOGCAPTION"),
                          QStringLiteral("Bookmarks verwalten")));
  tlBookmarks->setHeaderLabels(
      {QString(),
       HookText(FOnGetLString, QStringLiteral("IDMANAGEBOOKMARKS_NODENAME"), QStringLiteral("Baumknoten")),
       HookText(FOnGetLString, QStringLiteral("IDMANAGEBOOKMARKS_BOOKMARKNAME"),
                QStringLiteral("Bookmark-Name")),
       QString()});
  const QString lHint = HookText(FOnGetLString, QStringLiteral("IDMANAGEBOOKMARKS_DELETEBOOKMARK"),
                                 QStringLiteral("Bookmark löschen"));
  // Rows already present get the new hint here; later ones take it in AddRow.
  for (int i = 0; i < tlBookmarks->topLevelItemCount(); ++i)
    if (QPushButton* lButton = DeleteButton(i)) lButton->setToolTip(lHint);
  SetBookmarkButtonTexts(FOnGetLString, btnOk, btnCancel);
}

// Removes the delete buttons too, as the tree owns the widgets set on its items.
void TFoManageBookmarks::ClearRows() { tlBookmarks->clear(); }

void TFoManageBookmarks::AddRow(const TRow& pRow) {
  auto* lItem = new QTreeWidgetItem(tlBookmarks, {pRow.NodeKey, pRow.Node, pRow.Name, QString()});
  // Tree items are not editable by default; the delegate then narrows editing to the name.
  lItem->setFlags(lItem->flags() | Qt::ItemIsEditable);
  auto* lDelete = new QPushButton(QStringLiteral("✕"), tlBookmarks);
  lDelete->setFlat(true);
  lDelete->setObjectName(QStringLiteral("btnDelete"));
  lDelete->setToolTip(HookText(FOnGetLString, QStringLiteral("IDMANAGEBOOKMARKS_DELETEBOOKMARK"),
                               QStringLiteral("Bookmark löschen")));
  // The button is a square of row height: a hint of 17 gives 17 by 17 and a column of 17. Without
  // a usable hint the side is 20.
  const int lSide = tlBookmarks->sizeHintForRow(0) > 0 ? tlBookmarks->sizeHintForRow(0) : 20;
  lDelete->setFixedSize(lSide, lSide);
  // The button belongs to the item, and its click handler holds the item, not a row number, which
  // sorting and earlier deletions would shift.
  tlBookmarks->setItemWidget(lItem, colButtons, lDelete);
  tlBookmarks->setColumnWidth(colButtons, lSide);
  // The button deletes its own row.
  connect(lDelete, &QPushButton::clicked, this, [this, lItem] { delete lItem; });
  // Repeated for each row, so the column fits the longest node text so far.
  tlBookmarks->resizeColumnToContents(colNode);
}

// Returns the rows as they stand on screen: in key order, with edited names and without deleted
// rows. Nothing here records which rows were changed.
QList<TFoManageBookmarks::TRow> TFoManageBookmarks::Rows() const {
  QList<TRow> lRows;
  for (int i = 0; i < tlBookmarks->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* lItem = tlBookmarks->topLevelItem(i);
    lRows.append({lItem->text(colNodeKey), lItem->text(colNode), lItem->text(colNodeCaption)});
  }
  return lRows;
}

// Returns null when the row does not exist or holds no button, so callers check before use.
QPushButton* TFoManageBookmarks::DeleteButton(int pRow) const {
  QTreeWidgetItem* lItem = tlBookmarks->topLevelItem(pRow);
  return lItem ? qobject_cast<QPushButton*>(tlBookmarks->itemWidget(lItem, colButtons)) : nullptr;
}

void TFoManageBookmarks::NodeDoubleClick(QTreeWidgetItem* pItem, int pColumn) {
  // Double clicks on other columns are left to the editor, and a row without a key has no node to
  // go to.
  if (!pItem || pColumn != colNode || pItem->text(colNodeKey).isEmpty()) return;
  // The dialog stays open after the jump; it passes itself along, so the handler can close it.
  if (FOnBookmarkNavigate) FOnBookmarkNavigate(this, pItem->text(colNodeKey));
}

void TFoManageBookmarks::showEvent(QShowEvent* pEvent) {
  // Centred before the base class handles the event, and again on every showing.
  CentreOnScreen(this);
  QDialog::showEvent(pEvent);
}
