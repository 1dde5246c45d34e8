/*
 * Shows the installed updates as a tree of captioned groups and version rows, and saves the same
 * rows as a text file. ShowUpdateHistory drives it: the controller builds its list, Init stores
 * the text hook, LoadVersionData fills the tree and GO shows the window. Init has to come before
 * LoadVersionData, which looks up the group captions through the hook. The rows stay in vRows, the
 * common source of the tree and the saved file. If a step before GO fails, this is logged and the
 * window is not shown.
 */
#include "shell/ui/FoUpdateHistory.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"
#include "shell/LMRUpdateController.h"
#include "shell/ui/SaveFileDialog.h"

namespace {

const QColor kGridLines(0xEE, 0xEE, 0xEE);
const QColor kCategoryRows(0xF7, 0xF7, 0xF7);

// Cells filled with their row's colour and framed on all four sides.
class THistoryCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The order matters: the fill lies under the text drawn by the base class, and the frame comes
  // last so that neither the fill nor a selection covers it. Rows without a background of their
  // own, the version rows, are filled white.
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override {
    const QVariant lBackground = pIndex.data(Qt::BackgroundRole);
    pPainter->fillRect(pOption.rect, lBackground.isValid() ? lBackground.value<QBrush>() : QBrush(Qt::white));
    QStyledItemDelegate::paint(pPainter, pOption, pIndex);
    // The view goes on using this painter for other cells, so the changed pen must not stay set.
    pPainter->save();
    pPainter->setPen(kGridLines);
    // A one pixel wide pen draws one pixel beyond the rectangle's width and height, so a 130 x 20
    // cell is framed with 129 x 19 to stay inside itself.
    pPainter->drawRect(pOption.rect.adjusted(0, 0, -1, -1));
    pPainter->restore();
  }
};

// The indent before a row is filled like the row and framed at its top
// and bottom; there are no expand buttons.
class THistoryTree : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  // The base class version is not called, so its branch lines and arrows are not drawn.
  void drawBranches(QPainter* pPainter, const QRect& pRect, const QModelIndex& pIndex) const override {
    const QVariant lBackground = pIndex.data(Qt::BackgroundRole);
    pPainter->fillRect(pRect, lBackground.isValid() ? lBackground.value<QBrush>() : QBrush(Qt::white));
    pPainter->save();
    pPainter->setPen(kGridLines);
    pPainter->drawLine(pRect.topLeft(), pRect.topRight());
    pPainter->drawLine(pRect.bottomLeft(), pRect.bottomRight());
    pPainter->restore();
  }
};

// Adds the rows and, by recursion, their children below pParent. Each row gets three items, one
// per model column, and belongs to the model once appended.
void AddRows(QStandardItem* pParent, const TUpdateHistoryRows& pRows) {
  for (const TUpdateHistoryRow& lRow : pRows) {
    QList<QStandardItem*> lItems;
    if (lRow.vGroup) {
      // The caption shows in the first column, which spans the row.
      lItems << new QStandardItem(lRow.vCategory) << new QStandardItem() << new QStandardItem(lRow.vCategory);
      // This background is what the delegate and drawBranches read, so the cells and the indent of
      // a group get the same grey.
      for (QStandardItem* lItem : lItems) lItem->setBackground(kCategoryRows);
    } else {
      lItems << new QStandardItem(lRow.vVersion) << new QStandardItem(lRow.vDescription)
             << new QStandardItem();
      // The column constant serves as an index into the list, so the items must be listed in
      // column order.
      lItems[TFoUpdateHistory::colVersion]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QStandardItem* lItem : lItems) {
      lItem->setEditable(false);
      // The backgrounds are fixed light colours; a palette with light text would be hard to read
      // on them.
      lItem->setForeground(Qt::black);
    }
    pParent->appendRow(lItems);
    // Children hang on the item in the first column, since QTreeView shows only the children of
    // that column.
    AddRows(lItems.first(), lRow.vChildren);
  }
}

// Spanning belongs to the view, not to the model, so this second pass runs after AddRows has
// created the rows. It walks pRows and the model side by side: entry i is row i below pParent, so
// the second child of the first group is row 1 below row 0. Both must therefore have the same
// shape.
void SpanGroupRows(QTreeView* pView, const QStandardItemModel* pModel, const QModelIndex& pParent,
                   const TUpdateHistoryRows& pRows) {
  for (int i = 0; i < int(pRows.size()); ++i) {
    if (pRows[size_t(i)].vGroup) pView->setFirstColumnSpanned(i, pParent, true);
    SpanGroupRows(pView, pModel, pModel->index(i, 0, pParent), pRows[size_t(i)].vChildren);
  }
}

}  // namespace

TFoUpdateHistory::TFoUpdateHistory(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoUpdateHistory"));
  SetWhiteBackground(this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  vModel = new QStandardItemModel(0, 3, this);
  tlHistory = new THistoryTree(this);
  tlHistory->setObjectName(QStringLiteral("tlHistory"));
  // The model comes before the column settings below, because the header has no sections to hide
  // or size until the model's three columns are attached.
  tlHistory->setModel(vModel);
  tlHistory->setItemDelegate(new THistoryCellDelegate(tlHistory));
  tlHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tlHistory->setSelectionMode(QAbstractItemView::SingleSelection);
  tlHistory->setRootIsDecorated(false);
  // Stops the user from collapsing a group, while expandAll in LoadVersionData still works.
  tlHistory->setItemsExpandable(false);
  tlHistory->setExpandsOnDoubleClick(false);
  tlHistory->setIndentation(12);
  tlHistory->setColumnHidden(colType, true);
  tlHistory->header()->setSectionResizeMode(QHeaderView::Fixed);
  tlHistory->header()->setSectionsMovable(false);
  tlHistory->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  tlHistory->setColumnWidth(colVersion, 130);
  // The description takes the rest of the width, so that no horizontal
  // scroll bar appears.
  tlHistory->setColumnWidth(colDescription, 394);
  tlHistory->header()->setStretchLastSection(false);
  // Must come after the call that sets all sections to Fixed, which would overwrite it. The
  // window's 468 less the margins of 8 leaves 460; with 130 for the version, the description gets
  // at most 330 instead of the 394 set above.
  tlHistory->header()->setSectionResizeMode(colDescription, QHeaderView::Stretch);
  tlHistory->header()->setStyleSheet(QStringLiteral(
      "QHeaderView::section { background-color: #EEEEEE; color: black; border: 1px solid #EEEEEE; "
      "padding: 2px; }"));

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btSaveAs = new QPushButton(QStringLiteral("Speichern unter"), this);
  btSaveAs->setObjectName(QStringLiteral("btSaveAs"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(4, 4, 4, 4);
  lLayout->addWidget(tlHistory, 1);
  auto* lButtons = new QHBoxLayout();
  lButtons->addStretch(1);
  lButtons->addWidget(btOK);
  lButtons->addWidget(btSaveAs);
  lButtons->addWidget(btHelp);
  lLayout->addLayout(lButtons);
  setFixedSize(468, 378);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btSaveAs, &QPushButton::clicked, this, [this] { btSaveAsClick(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelpClick(); });
  // Init has not stored a hook yet at this point; GO calls this again, so that the looked-up
  // captions are in place when the window appears.
  SetLangStrings();
}

QString TFoUpdateHistory::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

// Stores the hook without touching the captions: the group captions use it in LoadVersionData, the
// window's own texts in GO.
bool TFoUpdateHistory::Init(TLangStringHookFunc pOnGetLString) {
  FOnGetLString = std::move(pOnGetLString);
  return true;
}

void TFoUpdateHistory::SetLangStrings() {
  setWindowTitle(GetLString("IDHISTORY_TITLE", "Versionsübersicht"));
  btOK->setText(GetLString("IDBUTTON_OK", "OK"));
  btSaveAs->setText(GetLString("IDBUTTON_SAVEAS", "Speichern unter"));
  vModel->setHorizontalHeaderLabels(
      {GetLString("IDHISTORY_VERSION", "Version"), GetLString("IDHISTORY_Info", "Beschreibung"), QString()});
}

// Replaces the tree's content, so it can be called again. A standard exception on the way is
// logged and turned into false, and whatever had been filled by then stays in the model.
bool TFoUpdateHistory::LoadVersionData(tLMRUpdateController& pUpdateController, const QString& pLangISO) {
  try {
    vModel->removeRows(0, vModel->rowCount());
    const TUpdateHistoryCaptions lCaptions{
        GetLString("IDHistory_SoftwareVersionInfo", "Software"),
        GetLString("IDHistory_DataVersionInfo", "Daten"),
        GetLString("IDHistory_ConfiguratorsVersionInfo", "Konfiguratoren")};
    vRows = BuildUpdateHistoryRows(pUpdateController.InstalledUpdates(), pLangISO, lCaptions);
    AddRows(vModel->invisibleRootItem(), vRows);
    // Spanning and expanding act on rows that exist, so both follow AddRows.
    SpanGroupRows(tlHistory, vModel, QModelIndex(), vRows);
    tlHistory->expandAll();
    return true;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Version history\tfill failed\t") + QString::fromUtf8(e.what()));
    return false;
  }
}

int TFoUpdateHistory::GO() {
  SetLangStrings();
  // Centres on the owner's screen, not on the owner itself. For an available area of 1920 x 1040
  // at the origin, the centres are (959, 519) and (233, 188), which puts the window at (726, 331).
  if (const QScreen* lScreen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
    move(lScreen->availableGeometry().center() - rect().center());
  const TTopMostSuspender lSuspender(this);
  return exec();
}

void TFoUpdateHistory::btSaveAsClick() {
  const QString lFile = AskSaveFileName(this, GetLString("IDBUTTON_SAVEAS", "Speichern unter"), QString(),
                                        QStringLiteral("*.TXT"), QStringLiteral("TXT"));
  // Without a file name nothing is written and the history stays open.
  if (lFile.isEmpty()) return;
  if (!SaveUpdateHistoryText(vRows, lFile)) {
    // After a failed save the message names the file and the window stays open, so the user can
    // choose another place; only a successful save closes it.
    ShowMessageBox(this,
                   GetLString("IDHISTORY_SaveError", "Die Datei %s konnte nicht gespeichert werden.")
                       .replace(QStringLiteral("%s"), lFile),
                   windowTitle(), mbtOK, {GetLString("IDBUTTON_OK", "OK")});
    return;
  }
  accept();
}

void TFoUpdateHistory::btHelpClick() { tHelpController::ShowHelp(cHelpContext); }

bool ShowUpdateHistory(QWidget* pOwner, const TLMRPathController& pPathController, const QString& pSWType,
                       const QString& pLangISO, TLangStringHookFunc pOnGetLString) {
  TFoUpdateHistory lWindow(pOwner);
  tLMRUpdateController lController(pSWType);
  // The conditions run from left to right and stop at the first failure, so the window is filled
  // only from a list that was built. True later means that the window was shown, whichever way the
  // user closed it.
  if (!lController.BuildInstalledUpdatesList(pPathController) || !lWindow.Init(std::move(pOnGetLString)) ||
      !lWindow.LoadVersionData(lController, pLangISO)) {
    TLogInfo::AddLog(QStringLiteral("Version history\tnot shown"));
    return false;
  }
  lWindow.GO();
  return true;
}

// Takes the paths, the language and the text hook from the base data controller, whose path
// controller must exist because its pointer is dereferenced here.
bool ShowUpdateHistory(QWidget* pOwner, TLMRBaseDataController& pBasedataController, const QString& pSWType) {
  return ShowUpdateHistory(pOwner, *pBasedataController.PathController(), pSWType,
                           pBasedataController.CurrentDataLanguage(), pBasedataController.LStringHook());
}
