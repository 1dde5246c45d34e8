#pragma once
// The customer part numbers as the administration window lists them: a
// read-only table of customer part number, order number and description in
// the order of the table.
#include <QAbstractTableModel>
#include <vector>

#include "customers/LMRCustomerPartNoController.h"

class TLMRCustomerPartNoTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colCustomerPartNo = 0, colPartNo = 1, colDescription = 2 };
  static constexpr int kColumnCount = 3;

  explicit TLMRCustomerPartNoTableModel(QObject* pParent = nullptr);

  // Reads the controller's table again; False (logged as "Error Opening
  // Table: ...") when it cannot be read, the model then empty.
  bool Open(const TLMRCustomerPartNoController& pController);
  void Close();
  void SetCaptions(const TLangStringHookFunc& pLString);
  // The entry of a row; empty outside the rows.
  TLMRCustomerPartNo Entry(int pRow) const;

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;

 private:
  std::vector<TLMRCustomerPartNo> vRows;
  QString vCaptions[kColumnCount];
};
