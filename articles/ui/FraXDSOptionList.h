#pragma once
// The option grid of the option selection dialog: one line per option of
// the current position with a check box, value, option code, description
// and price. The description is edited only on a ticked line of a
// free-text option; the grid reports ticks and edited texts to its owner.
#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QTableView;
class tOptionKeyBaseDataElement;

// One grid line.
struct TLineData {
  int LineNr = -1;
  QString ValueKey;
  bool Checked = false;
  QString Value;
  QString Option;
  QString Description;
  QString Price;
  // The selected element while the line is ticked; not owned.
  tOptionKeyBaseDataElement* DATA = nullptr;
};

// The lines as a table: check box, value, option, description, price.
class TXDSOptionListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colCheckbox, colValue, colOption, colDescription, colPrice, colCount };
  using TCheckboxClick = std::function<void(int pLine, bool pTicked)>;
  using TDescriptionEdited = std::function<void(int pLine, const QString& pText)>;

  explicit TXDSOptionListModel(QObject* pParent = nullptr) : QAbstractTableModel(pParent) {}

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override;

  // A ticked line of a free-text option whose element has a record.
  bool DescriptionEditable(int pLine) const;
  std::vector<TLineData>& Lines() { return vLines; }
  const std::vector<TLineData>& Lines() const { return vLines; }
  void SetHeaders(const QStringList& pHeaders) { vHeaders = pHeaders; }
  void SetOnCheckboxClick(TCheckboxClick pEvent) { FOnCheckboxClick = std::move(pEvent); }
  void SetOnDescriptionEdited(TDescriptionEdited pEvent) { FOnDescriptionEdited = std::move(pEvent); }
  // Line numbers follow the positions.
  void Renumber();
  void Reset(std::vector<TLineData> pLines);
  void LineChanged(int pLine);
  void InsertAt(int pLine, const TLineData& pData);
  void RemoveAt(int pLine);

 private:
  std::vector<TLineData> vLines;
  QStringList vHeaders;
  TCheckboxClick FOnCheckboxClick;
  TDescriptionEdited FOnDescriptionEdited;
};

class TFraXDSOptionList : public QWidget {
  Q_OBJECT

 public:
  using TCheckboxClickEvent = std::function<void(TFraXDSOptionList* Sender, int pLine, bool pTicked)>;
  using TNotifyEvent = std::function<void(TFraXDSOptionList* Sender)>;
  using TDescriptionEdited = std::function<void(TFraXDSOptionList* Sender, int pLine, const QString& pText)>;

  explicit TFraXDSOptionList(QWidget* pParent = nullptr);

  // The price column shows only with prices.
  void Init(const QString& pUsedDataLanguage, bool pShowPrices);
  void SetHeaders(const QString& pValue, const QString& pOption, const QString& pDescription,
                  const QString& pPrice);
  int AddLine();
  // Appends when pIndex is outside.
  int InsertLine(int pIndex);
  void RemoveLine(int pIndex);
  void Clear();
  void SetLines(int pCount);
  int LineCount() const { return int(vModel->Lines().size()); }
  void BeginUpdate();
  void EndUpdate();
  bool DataLoading() const { return vDataLoading; }
  TLineData GetLineData(int pIndex) const;
  // Only when pData.LineNr is pIndex and the index is valid.
  bool SetLineData(int pIndex, const TLineData& pData);
  int LineNrFromValueKey(const QString& pValueKey) const;
  // Focuses the line (the last one when it is gone), keeping the first visible row.
  void FocusLine(int pLine, int pFirstVisibleRow);
  int FirstVisibleRow() const;

  void SetOnCheckboxClick(TCheckboxClickEvent pEvent) { FOnCheckboxClick = std::move(pEvent); }
  void SetOnDataChanged(TNotifyEvent pEvent) { FOnDataChanged = std::move(pEvent); }
  // The edited text of a description; the owner stores it.
  void SetOnDescriptionEdited(TDescriptionEdited pEvent) { FOnDescriptionEdited = std::move(pEvent); }
  void DataChanged();

  QTableView* gtvMain;
  TXDSOptionListModel* vModel;

 private:
  QString vUsedDataLanguage;
  bool vDataLoading = false;
  std::vector<TLineData> vPending;
  TCheckboxClickEvent FOnCheckboxClick;
  TNotifyEvent FOnDataChanged;
  TDescriptionEdited FOnDescriptionEdited;
};
