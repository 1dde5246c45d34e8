/*
 * Shows the lines of a quick order in an editable grid, fills them from the clipboard and hands
 * them to the cart. The table model keeps no rows of its own: it reads and writes the lines of the
 * shared TQuickorder, which must therefore outlive the window's use of it. Edits in a cell pass
 * from a delegate through setData into the lines; changes made elsewhere reach the grid through
 * Reload, called by the window itself or through the OnChanged callback. The kind of a line
 * decides which of its cells are filled and editable.
 */
#include "carts/ui/FoQuickorder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"

namespace {

constexpr int kHelpContext = 3017;
constexpr int kMaxQty = 9999;

// The action as a combo box of its two texts.
class TActionDelegate : public QStyledItemDelegate {
 public:
  // The model is borrowed for its action texts and must live as long as the delegate; the window
  // owns both through the parent chain.
  TActionDelegate(TQuickorderModel* pModel, QObject* pParent)
      : QStyledItemDelegate(pParent), vModel(pModel) {}
  QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* lCombo = new QComboBox(pParent);
    // The order counts: setModelData stores the index of the chosen item as the action, so the
    // items must stand in the order of the numeric values of qaIgnore and qaIntoCart.
    lCombo->addItems({vModel->ActionText(qaIgnore), vModel->ActionText(qaIntoCart)});
    return lCombo;
  }
  void setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const override {
    const int lAction = pIndex.data(Qt::EditRole).toInt();
    // Any action other than qaIntoCart is shown as the first item, ignore.
    static_cast<QComboBox*>(pEditor)->setCurrentIndex(lAction == qaIntoCart ? 1 : 0);
  }
  void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const override {
    pModel->setData(pIndex, static_cast<QComboBox*>(pEditor)->currentIndex(), Qt::EditRole);
  }

 private:
  TQuickorderModel* vModel;
};

// At most four digits.
class TQtyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Creating the editor is enough here: the base class moves the value between model and spin box
  // through the spin box's user property.
  QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* lSpin = new QSpinBox(pParent);
    lSpin->setRange(0, kMaxQty);
    lSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return lSpin;
  }
};

}  // namespace

// ---- TQuickorderModel -----------------------------------------------------------

TQuickorderModel::TQuickorderModel(TQuickorder* pQuickorder, TLangStringHookFunc pOnGetLString,
                                   QObject* pParent)
    : QAbstractTableModel(pParent), vQuickorder(pQuickorder), FOnGetLString(std::move(pOnGetLString)) {}

int TQuickorderModel::rowCount(const QModelIndex& pParent) const {
  // A valid parent would ask for children of a cell; a flat table has none, and Qt expects 0
  // there.
  return pParent.isValid() ? 0 : vQuickorder->Lines().Count();
}

int TQuickorderModel::columnCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : kColumnCount;
}

// Serves both the cell display and the items of the combo box, so the two show the same words. An
// unknown action gives an empty text.
QString TQuickorderModel::ActionText(int pAction) const {
  switch (pAction) {
    case qaIgnore:
      return LookupText(FOnGetLString, "IDQUO_ActionIgnore", "Ignorieren");
    case qaIntoCart:
      return LookupText(FOnGetLString, "IDQUO_ActionSC", "in den Warenkorb");
    default:
      return QString();
  }
}

QVariant TQuickorderModel::data(const QModelIndex& pIndex, int pRole) const {
  // The row is tested against the current number of lines, since the lines can shrink before the
  // view has heard of it.
  if (!pIndex.isValid() || pIndex.row() >= rowCount()) return {};
  const TQuickorderRow& lRow = vQuickorder->Lines().Row(pIndex.row());
  // Editors get the raw values, such as the action as a number, while the display role below gives
  // the looked-up texts.
  if (pRole == Qt::EditRole) {
    switch (pIndex.column()) {
      case colPartNo:
        return lRow.PartNo;
      case colQty:
        return lRow.Qty;
      case colAction:
        return lRow.Action;
      default:
        return {};
    }
  }
  if (pRole != Qt::DisplayRole) return {};
  switch (pIndex.column()) {
    case colPartNo:
      return lRow.PartNo;
    case colPartNoType:
      return QuickorderKindText(lRow.Kind, FOnGetLString);
    case colQty:
      // A line of kind qkNone shows a blank quantity instead of its stored number; the edit role
      // still returns that number.
      return lRow.Kind == qkNone ? QVariant() : QVariant(lRow.Qty);
    case colAction:
      return ActionText(lRow.Action);
    default:
      return {};
  }
}

bool TQuickorderModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!pIndex.isValid() || pRole != Qt::EditRole) return false;
  TQuickorderLines& lLines = vQuickorder->Lines();
  const int lRow = pIndex.row();
  switch (pIndex.column()) {
    case colPartNo: {
      const int lBefore = lLines.Count();
      // Leaving the editor without a change must not set the number again, so the same text is
      // reported as no edit.
      if (pValue.toString() == lLines.Row(lRow).PartNo) return false;
      lLines.SetNumber(lRow, pValue.toString().trimmed());
      if (lLines.Count() > lBefore) {
        beginInsertRows(QModelIndex(), lBefore, lLines.Count() - 1);
        endInsertRows();
      }
      // The whole row is announced, not just the edited cell, because the type text, the quantity
      // display and the editability of the other cells depend on the line's kind.
      emit dataChanged(index(lRow, 0), index(lRow, kColumnCount - 1));
      return true;
    }
    case colQty:
      lLines.SetQty(lRow, pValue.toInt());
      break;
    case colAction:
      lLines.SetAction(lRow, pValue.toInt());
      break;
    default:
      return false;
  }
  // Quantity and action touch a single cell, so only that one is announced.
  emit dataChanged(pIndex, pIndex);
  return true;
}

QVariant TQuickorderModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole) return {};
  switch (pSection) {
    case colPartNo:
      return LookupText(FOnGetLString, "IDQUO_PartNo", "Artikel");
    case colPartNoType:
      return LookupText(FOnGetLString, "IDQUO_PartNoType", "Art");
    case colQty:
      return LookupText(FOnGetLString, "IDQUO_Qty", "Menge");
    case colAction:
      return LookupText(FOnGetLString, "IDQUO_Action", "Aktion");
    default:
      return {};
  }
}

// The number can be edited in each line, which is how an empty line gets filled. Quantity and
// action open up once the kind is no longer qkNone, and the action also needs the consent of
// ActionEditable. Cells that are merely enabled look normal but cannot be selected.
Qt::ItemFlags TQuickorderModel::flags(const QModelIndex& pIndex) const {
  if (!pIndex.isValid()) return Qt::NoItemFlags;
  const TQuickorderRow& lRow = vQuickorder->Lines().Row(pIndex.row());
  switch (pIndex.column()) {
    case colPartNo:
      return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    case colPartNoType:
      return Qt::ItemIsEnabled;
    case colQty:
      return lRow.Kind == qkNone ? Qt::ItemIsEnabled
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    case colAction:
      return lRow.Kind == qkNone || !TQuickorderLines::ActionEditable(lRow)
                 ? Qt::ItemIsEnabled
                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    default:
      return Qt::NoItemFlags;
  }
}

// For changes to the lines that were made past setData. A reset makes the view forget its current
// cell, so callers that want to go on typing set it again with FocusLastLine.
void TQuickorderModel::Reload() {
  beginResetModel();
  endResetModel();
}

// ---- TFoQuickorder --------------------------------------------------------------

TFoQuickorder::TFoQuickorder(TQuickorder* pQuickorder, TLangStringHookFunc pOnGetLString, QWidget* pParent)
    : QWidget(pParent, Qt::Window), vQuickorder(pQuickorder), FOnGetLString(std::move(pOnGetLString)) {
  setObjectName(QStringLiteral("FoQuickorder"));
  resize(560, 360);
  vModel = new TQuickorderModel(vQuickorder, FOnGetLString, this);
  vGrid = new QTableView(this);
  vGrid->setObjectName(QStringLiteral("gtvQuO"));
  // Must come before the selection model is connected below, as setting a model gives the view a
  // new selection model.
  vGrid->setModel(vModel);
  // A view does not take ownership of its delegates, so the grid is passed as their parent to have
  // them deleted with it.
  vGrid->setItemDelegateForColumn(TQuickorderModel::colQty, new TQtyDelegate(vGrid));
  vGrid->setItemDelegateForColumn(TQuickorderModel::colAction, new TActionDelegate(vModel, vGrid));
  vGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  vGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Includes the trigger for a changed current cell, so moving to an editable cell opens its
  // editor at once.
  vGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  vGrid->verticalHeader()->hide();
  vGrid->horizontalHeader()->setSectionResizeMode(TQuickorderModel::colPartNo, QHeaderView::Stretch);
  vGrid->setColumnWidth(TQuickorderModel::colPartNoType, 150);
  vGrid->setColumnWidth(TQuickorderModel::colQty, 60);
  vGrid->setColumnWidth(TQuickorderModel::colAction, 130);

  auto lButton = [this](const char* pName) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(pName));
    b->setAutoDefault(false);
    return b;
  };
  btnClear = lButton("btnClear");
  btnInsertClipboard = lButton("btnInsertClipboard");
  btnIntoCart = lButton("btnIntoCart");
  btnClose = lButton("btnClose");
  btnHelp = lButton("btnHelp");
  auto* lButtons = new QHBoxLayout;
  lButtons->addWidget(btnClear);
  lButtons->addWidget(btnInsertClipboard);
  lButtons->addStretch();
  lButtons->addWidget(btnIntoCart);
  lButtons->addWidget(btnClose);
  lButtons->addWidget(btnHelp);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(vGrid);
  lLayout->addLayout(lButtons);

  connect(btnClear, &QPushButton::clicked, this, &TFoQuickorder::ClearLines);
  connect(btnInsertClipboard, &QPushButton::clicked, this, &TFoQuickorder::LoadFromClipboard);
  connect(btnIntoCart, &QPushButton::clicked, this, &TFoQuickorder::IntoCart);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(btnHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // Leaving a line without a number that is not the last deletes it.
  connect(vGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& pCurrent, const QModelIndex& pPrevious) {
            // There is no previous row at the first selection, and a step between columns of one
            // line does not leave it.
            if (!pPrevious.isValid() || pPrevious.row() == pCurrent.row()) return;
            const int lPrevious = pPrevious.row();
            // The count is tested first, since the row left may no longer exist. With the numbers
            // A, empty, B, empty, leaving row 1 goes on to delete it, while row 3 stays as the
            // last line.
            if (lPrevious >= vQuickorder->Lines().Count() || vQuickorder->Lines().IsLast(lPrevious) ||
                !vQuickorder->Lines().Row(lPrevious).PartNo.isEmpty())
              return;
            // The deletion waits in the event queue, because resetting the model while the
            // selection model is still reporting the change would pull the rows from under it.
            // With the window as context, the call is dropped if the window is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, lPrevious] {
                  // Tested once more, as the lines may have changed between the queueing and this
                  // call.
                  if (lPrevious >= vQuickorder->Lines().Count() || !vQuickorder->Lines().LeaveRow(lPrevious))
                    return;
                  vModel->Reload();
                },
                Qt::QueuedConnection);
          });
  vQuickorder->OnChanged = [this] { vModel->Reload(); };
  // Comes last, because it writes to the buttons created above.
  SetLangStrings();
}

// Covers just the window title and the buttons; the headers and action texts are looked up by the
// model each time they are asked for.
void TFoQuickorder::SetLangStrings() {
  setWindowTitle(LookupText(FOnGetLString, "IDQUO_Title", "Quickorder"));
  btnClear->setText(LookupText(FOnGetLString, "IDQUO_Clear", "Neu"));
  btnClose->setText(LookupText(FOnGetLString, "IDBUTTON_CLOSE", "Schließen"));
  btnIntoCart->setText(LookupText(FOnGetLString, "IDQUO_INTOSC", "in den Warenkorb"));
  btnInsertClipboard->setText(
      LookupText(FOnGetLString, "IDQUO_INSERTCLIPBOARD", "Einfügen aus Zwischenablage"));
  btnHelp->setText(LookupText(FOnGetLString, "IDBUTTON_HELP", "Hilfe"));
}

// A window already on screen is brought to the front and keeps its place and its current cell.
// Otherwise it is centred over the parent's frame, or on the primary screen without a parent: over
// a frame at left 100 and 960 wide, a window 560 wide goes to 100 + 400 / 2 = 300.
bool TFoQuickorder::ShowQuickorder(QWidget* pParent) {
  if (isVisible()) {
    activateWindow();
    raise();
    return true;
  }
  if (pParent) {
    const QRect lFrame = pParent->frameGeometry();
    move(lFrame.left() + (lFrame.width() - width()) / 2, lFrame.top() + (lFrame.height() - height()) / 2);
  } else if (QScreen* lScreen = QGuiApplication::primaryScreen()) {
    move(lScreen->availableGeometry().center() - rect().center());
  }
  show();
  activateWindow();
  // Done after showing, so that the number cell of the last line is ready for typing.
  FocusLastLine();
  return isVisible();
}

// Selecting the number cell also opens its editor through the grid's edit triggers. Without any
// line there is no cell to select, and nothing happens.
void TFoQuickorder::FocusLastLine() {
  if (vModel->rowCount() == 0) return;
  vGrid->setFocus();
  vGrid->setCurrentIndex(vModel->index(vModel->rowCount() - 1, TQuickorderModel::colPartNo));
}

// The pasted text goes to the quick order as it is; this method does not reload the model itself
// but leaves that to OnChanged.
void TFoQuickorder::LoadFromClipboard() {
  vQuickorder->PasteText(QGuiApplication::clipboard()->text());
  FocusLastLine();
}

// Works on the lines directly, so the model has to be reloaded here before the focus is set; the
// reset would otherwise discard the new current cell.
void TFoQuickorder::ClearLines() {
  vQuickorder->Lines().Reset();
  vModel->Reload();
  FocusLastLine();
}

void TFoQuickorder::IntoCart() {
  // The caller reloads the lines it took; on failure they stay.
  if (vQuickorder->IntoCart()) close();
  vModel->Reload();
}

bool TFoQuickorder::event(QEvent* pEvent) {
  // Returning to the window puts the keyboard focus back into the grid, even if a button had it
  // before; the event then still goes to the base class.
  if (pEvent->type() == QEvent::WindowActivate) vGrid->setFocus();
  return QWidget::event(pEvent);
}
