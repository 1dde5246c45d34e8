#pragma once
// The visible customer conditions as an editable table: rows are read in
// pages as the view scrolls, ordered by the sorted column in the database,
// and written back by rowid. A row is prepared before it is written (empty
// text is Null, scales default to 1, a net price takes the database's base
// currency), so pricing never reads half-filled rows. Hidden conditions
// (enciphered rebates) are left out entirely.
#include <QAbstractTableModel>
#include <QLocale>
#include <QSet>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "foundation/text/LangStringHook.h"

class tDBHandler;

class TLMRConditionsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumnKind { ckText, ckScaleNo, ckInteger, ckCurrency, ckRebate };
  struct TColumn {
    const char* Field;
    const char* CaptionKey;
    const char* Caption;
    TColumnKind Kind;
  };
  static constexpr int kColumnCount = 14;
  static constexpr int kPageSize = 256;
  using TRowValues = std::array<QVariant, kColumnCount>;
  static const std::array<TColumn, kColumnCount>& Columns();

  explicit TLMRConditionsTableModel(QObject* pParent = nullptr);
  ~TLMRConditionsTableModel() override;

  // Opens the table and reads its first page; False when it cannot be read
  // (logged as "Error Opening Table: ...").
  bool Open(tDBHandler* pDB, const QString& pTableName, const QString& pBaseCurrency);
  void Close();
  bool IsOpen() const { return vDB != nullptr; }
  // Reads the table again in the current order.
  bool Reload();
  void SetLocale(const QLocale& pLocale) { vLocale = pLocale; }
  void SetCaptions(const TLangStringHookFunc& pLString);

  // Writes the row being edited; True when there was none or it was written.
  bool Post();
  bool HasPendingEdit() const { return vPendingRow >= 0; }
  // Deletes every row of the table, hidden ones included.
  bool DeleteAll();
  int SortColumn() const { return vSortColumn; }
  Qt::SortOrder SortOrder() const { return vSortOrder; }
  // Rows in the table that are shown (fetched or not).
  int VisibleRowCount() const { return vTotal; }

  // Empty texts become Null, missing scales 1, a net price without currency
  // gets pBaseCurrency.
  static void PrepareRow(TRowValues& pValues, const QString& pBaseCurrency);
  // The stored value of an edited text; none when the text is no value of the column.
  static std::optional<QVariant> ParseValue(TColumnKind pKind, const QString& pText, const QLocale& pLocale);
  static QString FormatValue(TColumnKind pKind, const QVariant& pValue, const QLocale& pLocale);

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;
  bool canFetchMore(const QModelIndex& pParent) const override;
  void fetchMore(const QModelIndex& pParent) override;
  void sort(int pColumn, Qt::SortOrder pOrder = Qt::AscendingOrder) override;

 private:
  struct TRow {
    qint64 RowId = 0;  // 0: not stored yet
    TRowValues Values;
  };

  QString SelectText() const;
  bool ReadPage();
  bool WriteRow(TRow& pRow, const QSet<int>& pChanged);

  tDBHandler* vDB = nullptr;
  QString vTable;  // quoted
  QString vBaseCurrency;
  std::array<QString, kColumnCount> vFields;  // quoted; empty when the table lacks the column
  std::array<QString, kColumnCount> vCaptions;
  bool vWithHidden = false;
  int vTotal = 0;
  std::vector<TRow> vRows;
  TRow vAppendRow;  // the empty row after the last one, where new rows are typed
  int vPendingRow = -1;
  QSet<int> vPendingChanged;
  int vSortColumn = -1;
  Qt::SortOrder vSortOrder = Qt::AscendingOrder;
  QLocale vLocale;
};
