#pragma once
// The three lists of the order check as item models: the minimum-quantity
// and delivery-date rows, each with one editable column, and the merge
// groups, whose check state follows their ticked children and which show
// the first ticked position and the sum of the ticked quantities. Rows
// hold position numbers; every edit looks its position up in the cart.
#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "exchange/check/OrderCheckActions.h"
#include "exchange/check/OrderCheckAnalysis.h"
#include "foundation/text/LangStringHook.h"

class TOrderCheckSession;

// Raw value and format mask ("QTYUNIT", "DELIVERYCLASS") to the shown text.
using TOrderCheckFormatFunc = std::function<QString(const QString& pData, const QString& pMask)>;
using TOrderCheckErrorFunc = std::function<void(const QString& pText)>;

// What the three models share: the session, texts, formatting and the
// error message of a refused edit.
class TOrderCheckModelBase {
 public:
  TOrderCheckSession* Session = nullptr;
  TLangStringHookFunc LString;
  TOrderCheckFormatFunc Format;
  TOrderCheckErrorFunc OnEditError;

 protected:
  QString Text(const char* pKey, const char* pDefault) const;
  QString Formatted(const QString& pData, const char* pMask) const;
};

class TOrderCheckMinQtyModel : public QAbstractTableModel, public TOrderCheckModelBase {
 public:
  enum {
    colPosition,
    colPartNo,
    colQuantity,
    colQtyUnit,
    colDescription,
    colPartNoOptions,
    colMinOrderQty,
    colCount
  };
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<TOrderCheckMinQtyRow> pRows);
  const std::vector<TOrderCheckMinQtyRow>& Rows() const { return vRows; }

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  // Checks the entry; a refused one is told through OnEditError and kept out.
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;

 private:
  std::vector<TOrderCheckMinQtyRow> vRows;
};

class TOrderCheckDateModel : public QAbstractTableModel, public TOrderCheckModelBase {
 public:
  enum {
    colPosition,
    colPartNo,
    colDescription,
    colPartNoOptions,
    colReqDeliveryDate,
    colDeliveryTime,
    colCount
  };
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<TOrderCheckDateRow> pRows);
  const std::vector<TOrderCheckDateRow>& Rows() const { return vRows; }

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;

 private:
  std::vector<TOrderCheckDateRow> vRows;
};

class TOrderCheckMergeModel : public QAbstractItemModel, public TOrderCheckModelBase {
 public:
  enum { colPosition, colPartNo, colFreetext, colPartNoOptions, colDescription, colQty, colCount };
  using QAbstractItemModel::QAbstractItemModel;

  void SetGroups(std::vector<TOrderCheckMergeGroup> pGroups);
  const std::vector<TOrderCheckMergeGroup>& Groups() const { return vGroups; }
  // Ticks or clears every child of every group.
  void SetAllChecked(bool pChecked);
  // The ticked children of each group with any, in list order.
  std::vector<TOrderCheckMergeSelection> Selection() const;
  bool IsGroup(const QModelIndex& pIndex) const { return pIndex.isValid() && pIndex.internalId() == 0; }

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& pIndex) const override;
  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  // Only the check state of column 0; a group passes it to its children.
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;

 private:
  Qt::CheckState GroupState(int pGroup) const;
  void GroupChanged(int pGroup);

  std::vector<TOrderCheckMergeGroup> vGroups;
  std::vector<std::vector<bool>> vTicked;
};
