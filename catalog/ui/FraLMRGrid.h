#pragma once
// The grid frame of an article or document grid: a table view over the
// rows of a grid data view, a button panel with the article-selection
// button above it and the row count below. Columns come from the view
// definition (tag = index in the definition), then the order button
// (tag -99) of an article grid, then one hidden column per field (tag -1).
// The row header carries the selection check box of multi-selectable rows;
// rows beyond the first block of a large node are fetched as the view
// scrolls.
#include <QAbstractTableModel>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <functional>

#include "catalog/grid/LMRGridDataViewController.h"

class QLabel;
class TLMRMenuController;
class TLMRSettingsController;
class QMenu;
class QToolButton;

// The rows of the data view as a table model.
class TLMRGridTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kTagRole = Qt::UserRole + 1;
  static constexpr int kButtonRole = Qt::UserRole + 2;  // "cart" or "config"
  static constexpr int kPictureRole = Qt::UserRole + 3;

  explicit TLMRGridTableModel(TLMRGridDataViewController* pView, QObject* pParent = nullptr);

  // Columns anew from the definition and the field list; rows anew.
  void Rebuild(bool pWithOrderButton);
  // The rows changed (a new node page, a requery).
  void Reload();
  int ColumnTag(int pColumn) const;
  int ColumnOfTag(int pTag) const;
  // The first column of the field (a hidden one for every field).
  int ColumnOfField(const QString& pFieldName) const;

  int rowCount(const QModelIndex& pParent = {}) const override;
  int columnCount(const QModelIndex& pParent = {}) const override;
  QVariant data(const QModelIndex& pIndex, int pRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override;
  bool canFetchMore(const QModelIndex& pParent) const override;
  void fetchMore(const QModelIndex& pParent) override;

 private:
  QPixmap Picture(int pRow, const QString& pField) const;

  TLMRGridDataViewController* vView;
  std::vector<int> vTags;
  std::vector<QString> vFields;  // bound field per column ("" for calculated or button)
  mutable QHash<int, QPixmap> vPictures;
};

// Multi-line text, JPEG pictures drawn proportionally and the order button.
class TLMRGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override;
  bool editorEvent(QEvent* pEvent, QAbstractItemModel* pModel, const QStyleOptionViewItem& pOption,
                   const QModelIndex& pIndex) override;

  // The cell's hint laid out with the width of its column (HintWidth).
  bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& pOption,
                 const QModelIndex& pIndex) override;
  // The hint text as the tool tip shows it: a block of that width.
  static QString HintHtml(const QString& pText, int pWidth);

  std::function<void(const QModelIndex&)> OnButtonClick;
  std::function<bool(int pRow)> RowCanOrder;
};

// The column header: the section as the style paints it, framed on the
// left, top and right in the header colour, a grid line below.
class TLMRGridColumnHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TLMRGridColumnHeader(QWidget* pParent = nullptr) : QHeaderView(Qt::Horizontal, pParent) {}

 protected:
  void paintSection(QPainter* pPainter, const QRect& pRect, int pLogicalIndex) const override;
};

// The row header with the selection check boxes.
class TLMRGridRowHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TLMRGridRowHeader(tLMRGridController* pGrid, QWidget* pParent = nullptr);
  // The check box rectangle of a section of this height.
  QRect CheckBoxRect(const QRect& pSection) const;

  std::function<void()> OnSelectionChanged;

 protected:
  void paintSection(QPainter* pPainter, const QRect& pRect, int pLogicalIndex) const override;
  void mousePressEvent(QMouseEvent* pEvent) override;

 private:
  tLMRGridController* vGrid;
};

enum TLMRGridMenuType { gmtMultiselectButton, gmtPartNoContext };

class TFraLMRGrid : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kButtonPanelHeight = 23;
  static constexpr int kIndicatorWidth = 21;

  explicit TFraLMRGrid(QWidget* pParent = nullptr);
  ~TFraLMRGrid() override;

  // Binds the frame to the data view (not owned); always true.
  bool Init(TLMRGridDataViewController* pView, TLangStringHookFunc pOnGetLString = {});
  // Detaches the view from the data view, which may go before the frame.
  void DeInit();
  // Columns from the definition; with the order button of an article grid.
  void LoadDBGridView(bool pWithOrderButton);
  // The view's rows changed: reload, footer and caption.
  void RowsChanged();
  // The pop-up menu of the grid, or the selection button's drop-down (taken over).
  void SetMenue(TLMRGridMenuType pType, QMenu* pMenu);
  // Both menus built by pMenus from the menu definitions (the selection
  // button's only when named); their entries go to OnMenuAction.
  void SetMenus(TLMRMenuController* pMenus, const QString& pPopupName,
                const QString& pSelectionPopupName = {});
  void SetArticleSelectionButton();
  bool ButtonAreaVisible() const;
  void SetButtonAreaVisible(bool pValue);
  // The row height rule of the grid controller: below 0 automatic, 0 to 9
  // lines of the view's font, 10 and above pixels. Read: -1 when automatic.
  void SetGridRowHeight(int pValue);
  int GridRowHeight() const;
  // The row height kept under "<pSettingsRoot>/RowHeight" at the user level;
  // the user's column order and visibility (the definition's user settings
  // text) and the width list under "<pSettingsRoot>/<definition id>/UserSettings"
  // and ".../GridColWidthList". A stored layout that does not fit the
  // definition (a position without a column) is left out.
  void LoadUserSettings(TLMRSettingsController* pSettings, const QString& pSettingsRoot);
  void SaveUserSettings(TLMRSettingsController* pSettings, const QString& pSettingsRoot) const;
  // The definition's user positions and visibility on the built columns;
  // false when a position is held by no column.
  bool LoadUserDataToGridView();
  // The columns' order and visibility as the view shows them, in the
  // definition's user settings text ("index,position,visible." per column).
  QString ColumnUserSettings() const;
  // "tag,width." for each definition column in view order; written: the
  // first column of each tag gets its width.
  QString GridColWidthList() const;
  void SetGridColWidthList(const QString& pValue);
  // Goes to the row of the key text; false when there is none.
  bool GotoData(const QString& pKeyText);
  int FocusedRow() const;
  // A data cell's hint is laid out this wide: its column's, at least 150 pixels.
  static int HintWidth(int pColumnWidth) { return std::max(pColumnWidth, 150); }

  QTableView* vcxGrid;
  QWidget* paButtons;
  QToolButton* btArticleSelection;
  QLabel* laFooter;
  TLMRGridTableModel* Model() const { return vModel; }

  std::function<void(const QString& pAction)> OnMenuAction;

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

 private:
  void ToggleFocusedRow();
  void RunDefaultActions();
  // Undoes a move of a column that may not move (locked, or not the
  // definition's) or a move out of the definition's columns.
  void CheckColumnMove(int pLogical, int pOldVisual, int pNewVisual);
  // Prices the rows the view is about to paint, together.
  void PriceVisibleRows();

  TLMRGridDataViewController* vView = nullptr;
  TLMRGridTableModel* vModel = nullptr;
  TLMRGridDelegate* vDelegate = nullptr;
  TLMRGridRowHeader* vRowHeader = nullptr;
  QMenu* vAdvGridPopup = nullptr;
  QMenu* vSelectionMenu = nullptr;
  bool vAutomaticRowHeight = false;
  bool vMovingSections = false;  // moves of the frame's own, not the user's
  TLangStringHookFunc FOnGetLString;
};
