#pragma once
// The export wizard's list of price groups, list codes or product groups:
// under a root "Alle" one row per key with its description, for price
// groups first a row "(Ohne)" for articles without one. The root's
// description counts the ticked rows; the list cannot be collapsed.
#include <QList>
#include <QPair>

#include "exchange/ui/FraExportTreeListBase.h"

// Column 0 the key, column 1 its description.
class TExportArticleChoiceModel : public TExportTreeListModel {
  Q_OBJECT

 public:
  enum { colValue = 0, colText = 1 };
  explicit TExportArticleChoiceModel(QObject* pParent = nullptr) : TExportTreeListModel(2, pParent) {}
};

class TFraExportArticleChoiceTreeList : public TFraExportTreeListBase {
  Q_OBJECT

 public:
  using TRows = QList<QPair<QString, QString>>;

  // pDescriptionKey/pDescription and pColumnKey/pColumn: the frame's texts.
  TFraExportArticleChoiceTreeList(const char* pDescriptionKey, const char* pDescription,
                                  const char* pColumnKey, const char* pColumn, QWidget* pParent = nullptr);

  void SetLangStrings() override;
  // Rows of key and description in their order; with pWithNullValue the
  // "(Ohne)" row first. Ticks are cleared.
  void FillFieldList(const TRows& pRows, bool pWithNullValue);
  QString GetCheckedItemsWithoutNone() const;
  bool GetNullItemChecked() const;

 private:
  void ShowCount();

  TExportArticleChoiceModel* vChoices;
  const char* vDescriptionKey;
  const char* vDescription;
  const char* vColumnKey;
  const char* vColumn;
};
