/*
 * Couples a tree view with a choice model and keeps column visibility and expansion in step.
 * Expansion travels both ways: the model's ExpandedChanged moves the tree, and the tree's signals
 * write back to the model. After a model reset the layout is applied again from the model, which
 * therefore holds the state that lasts. Derived frames add their texts through SetLangStrings,
 * which this constructor does not call.
 */
#include "exchange/ui/FraExportTreeListBase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

QIcon TExportTreeListDelegate::ImageOf(int pImageIndex) {
  QStyle* lStyle = QApplication::style();
  switch (pImageIndex) {
    case TExportTreeListModel::iiGroupClosed:
      return lStyle->standardIcon(QStyle::SP_DirClosedIcon);
    case TExportTreeListModel::iiGroupOpen:
      return lStyle->standardIcon(QStyle::SP_DirOpenIcon);
    case TExportTreeListModel::iiField:
      return lStyle->standardIcon(QStyle::SP_FileIcon);
    default:
      return {};
  }
}

void TExportTreeListDelegate::initStyleOption(QStyleOptionViewItem* pOption,
                                              const QModelIndex& pIndex) const {
  QStyledItemDelegate::initStyleOption(pOption, pIndex);
  const QVariant lImage = pIndex.data(TExportTreeListModel::ImageIndexRole);
  // Rows or columns without an image index keep the standard look, with no space reserved for an
  // icon.
  if (!lImage.isValid()) return;
  pOption->icon = ImageOf(lImage.toInt());
  pOption->features |= QStyleOptionViewItem::HasDecoration;
}

TFraExportTreeListBase::TFraExportTreeListBase(TExportTreeListModel* pModel, QWidget* pParent)
    : QWidget(pParent), vModel(pModel) {
  setObjectName(QStringLiteral("FraExportTreeListBase"));
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);

  lblDescrText = new QLabel(this);
  lblDescrText->setObjectName(QStringLiteral("lblDescrText"));
  lblDescrText->setWordWrap(true);
  tlItems = new QTreeView(this);
  tlItems->setObjectName(QStringLiteral("tlItems"));
  tlItems->setFrameShape(QFrame::NoFrame);
  // A view does not take ownership of its delegate, so the tree is made its parent. Derived frames
  // may set another one.
  tlItems->setItemDelegate(new TExportTreeListDelegate(tlItems));
  tlItems->setModel(vModel);
  tlItems->setUniformRowHeights(false);
  tlItems->header()->setSectionsMovable(false);
  tlItems->header()->setStretchLastSection(true);
  // Stretch shares the width among the columns and blocks resizing by hand; derived frames change
  // the mode where they need to.
  tlItems->header()->setSectionResizeMode(QHeaderView::Stretch);
  // Header cells in the tree's colours with a one-pixel frame each.
  tlItems->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: palette(button); color: palette(button-text);"
                     " border: 1px solid palette(mid); padding: 2px; }"));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(6, 6, 6, 6);
  lLayout->addWidget(lblDescrText);
  lLayout->addWidget(tlItems, 1);

  connect(vModel, &TExportTreeListModel::ExpandedChanged, this,
          [this](const QModelIndex& pRow, bool pExpanded) {
            // The comparison ends the round trip: a change that came from the tree finds the tree
            // already in that state.
            if (tlItems->isExpanded(pRow) != pExpanded) tlItems->setExpanded(pRow, pExpanded);
          });
  connect(tlItems, &QTreeView::expanded, this,
          [this](const QModelIndex& pRow) { vModel->SetExpanded(pRow, true); });
  connect(tlItems, &QTreeView::collapsed, this,
          [this](const QModelIndex& pRow) { vModel->SetExpanded(pRow, false); });
  // The tree was connected to the model by setModel and so handles the reset first, dropping its
  // expanded rows; they are restored here afterwards.
  connect(vModel, &QAbstractItemModel::modelReset, this, [this] { ApplyModelLayout(); });
  // Covers a model that was filled before the frame was made and sends no reset.
  ApplyModelLayout();
}

TFraExportTreeListBase::~TFraExportTreeListBase() = default;

// Only stores the lookup in both places; texts already shown change when SetLangStrings is called
// next.
void TFraExportTreeListBase::SetOnGetLString(const TLangStringHookFunc& pHook) {
  FOnGetLString = pHook;
  vModel->OnGetLString = pHook;
}

QString TFraExportTreeListBase::LString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

void TFraExportTreeListBase::ApplyModelLayout() {
  for (int i = 0; i < vModel->columnCount(); ++i) tlItems->setColumnHidden(i, !vModel->IsColumnVisible(i));
  ApplyExpanded();
}

void TFraExportTreeListBase::ApplyExpanded() {
  vModel->ForEachRow([this](const QModelIndex& pRow) {
    // Rows without children have nothing to expand and are passed over.
    if (vModel->rowCount(pRow) > 0) tlItems->setExpanded(pRow, vModel->IsExpanded(pRow));
  });
}
