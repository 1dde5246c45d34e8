#pragma once
// The queries and rules of the tech-data filter above a node's order data:
// the titles of the node's filters (TreeFilter_Header), the values each
// filter offers given the values chosen in the others (Treefilter_Data),
// and the condition that narrows the article grid.
//
// A value is a pair: the text shown (Captionnn) and the key stored in the
// filter table (Keynn). Queries and the condition compare keys, never the
// shown text, and bind every value; table and column names are checked
// against the schema and quoted.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "catalog/grid/SQLCondition.h"
#include "foundation/values/ValueConversion.h"

class tDBBackend;

// One value of a filter.
struct TTecDataChoice {
  QString Caption;
  QString Key;
  bool operator==(const TTecDataChoice&) const = default;
};

// The node whose articles are filtered, and the data language.
struct TTecDataFilterNode {
  qint32 TreeType = 0;
  float TreeVersion = 0;  // bound widened to double, as the release stores it
  QString NodeID;
  QString LangISO;
};

class TTecDataFilterQuery {
 public:
  static constexpr int kMaxFilters = 32;
  static inline const QString kHeaderTable = QStringLiteral("TreeFilter_Header");
  static inline const QString kDataTable = QStringLiteral("Treefilter_Data");

  // The backend is not owned.
  explicit TTecDataFilterQuery(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {}

  // Whether each table has a physical table.
  bool HeaderTableResolves() const;
  bool DataTableResolves() const;

  // The node's filter titles: Caption01 … Caption32 of its first header row
  // up to the first empty one. Empty without a row; nullopt on an error.
  std::optional<QStringList> ReadCaptions(const TTecDataFilterNode& pNode) const;

  // The values of filter pFilter (1 … 32) among the node's rows that hold
  // the keys chosen in the other filters (pChosenKeys[i] for filter i + 1;
  // empty: nothing chosen; the filter's own entry is ignored), ordered by
  // their text, captions trimmed. nullopt on an error or without the table.
  std::optional<std::vector<TTecDataChoice>> ReadChoices(const TTecDataFilterNode& pNode, int pFilter,
                                                         const QStringList& pChosenKeys) const;

  // The condition on the filter table for the chosen keys: each chosen
  // Keynn equal to its key, all of them together with the language. Empty
  // when nothing is chosen or the table does not resolve.
  TSQLCondition Condition(const QString& pLangISO, const QStringList& pChosenKeys) const;

  // "Key01" … "Key32", "Caption01" …
  static QString KeyColumn(int pFilter);
  static QString CaptionColumn(int pFilter);

 private:
  tDBBackend* vDBBackend;
};

// Whether the values are ordered by number: every caption begins with "-",
// "+" or a digit.
bool TecDataChoicesAreNumeric(const std::vector<TTecDataChoice>& pChoices);
// The value of the longest leading part of the caption that reads as a
// number in that format; 0 when none does.
double TecDataLeadingNumber(const QString& pCaption, const TFormatSettings& pFS);
// Orders numeric choices by their leading number, ascending, equal numbers
// in the order given; other lists stay as they are.
void SortTecDataChoices(std::vector<TTecDataChoice>& pChoices, const TFormatSettings& pFS);
