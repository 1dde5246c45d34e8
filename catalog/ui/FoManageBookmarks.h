#pragma once
// The bookmark manager: one row per bookmark with the node, its editable
// name and a delete button. The dialog only edits its rows; the caller
// reads them after OK. A double click on a row's node jumps there while the
// dialog stays open.
#include <QDialog>
#include <QList>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

using TBookmarkNavigateEvent = std::function<void(QObject* Sender, const QString& TreeKey)>;

class TFoManageBookmarks : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3300;
  enum TColumn { colNodeKey = 0, colNode = 1, colNodeCaption = 2, colButtons = 3 };

  // One row: the node's key text, its caption, the bookmark name.
  struct TRow {
    QString NodeKey;
    QString Node;
    QString Name;
  };

  explicit TFoManageBookmarks(QWidget* pParent = nullptr);

  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  void SetOnBookmarkNavigate(TBookmarkNavigateEvent pEvent) { FOnBookmarkNavigate = std::move(pEvent); }
  void SetLangstrings();

  void ClearRows();
  void AddRow(const TRow& pRow);
  // The rows as they stand, in list order.
  QList<TRow> Rows() const;
  // The delete button of a row.
  QPushButton* DeleteButton(int pRow) const;

  QTreeWidget* tlBookmarks;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* pEvent) override;

 private:
  void NodeDoubleClick(QTreeWidgetItem* pItem, int pColumn);

  TLangStringHookFunc FOnGetLString;
  TBookmarkNavigateEvent FOnBookmarkNavigate;
};
