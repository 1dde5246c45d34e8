/*
 * Reads the captions and choices of a tree node's numbered filters and builds the condition for
 * the chosen keys. Filters count from 1 and the list of chosen keys from 0, so entry i belongs to
 * filter i + 1, and an empty entry means nothing is chosen there. The queries resolve their table
 * first, take column names through the schema and bind the values. The functions at the end put
 * choices in numeric order when their captions begin like numbers.
 */
#include "catalog/filter/TecDataFilter.h"

#include <algorithm>
#include <memory>

#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

void LogError(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Tech-data filter ERROR: ") + pText); }

// The first physical table of a logical table, its database open.
struct TFilterTable {
  // Borrowed from the backend. Column uses it unchecked, so Resolve must have succeeded first.
  tDBHandler* DB = nullptr;
  QString Name;    // as the schema spells it
  QString Quoted;  // checked and quoted

  bool Resolve(tDBBackend* pBackend, const QString& pLogical) {
    if (!pBackend) return false;
    const tDBPhysTableInfo lInfo = pBackend->GetPhysTableInfo(pLogical, 1);
    if (!lInfo.IsValid() || !lInfo.DBHandler) return false;
    DB = lInfo.DBHandler;
    if (!DB->DatabaseActive() && !DB->OpenDatabase()) return false;
    // Later column lookups go by this name, so it is taken from the schema before it is quoted.
    Name = DB->GetTableName(lInfo.TableName);
    Quoted = Name.isEmpty() ? QString() : DB->QuotedTableName(Name);
    return !Quoted.isEmpty();
  }
  // "table"."column"; empty when the column does not exist.
  QString Column(const QString& pColumn) const {
    const QString lField = DB->QuotedFieldName(Name, pColumn);
    return lField.isEmpty() ? QString() : Quoted + QLatin1Char('.') + lField;
  }
};

// Asks the backend only and opens no database, so true does not promise that a later read
// succeeds.
bool Resolves(tDBBackend* pBackend, const QString& pLogical) {
  if (!pBackend) return false;
  const tDBPhysTableInfo lInfo = pBackend->GetPhysTableInfo(pLogical, 1);
  return lInfo.IsValid() && lInfo.DBHandler;
}

// The node's rows: tree type, version, node and language bound.
bool NodeCondition(const TFilterTable& pTable, const TTecDataFilterNode& pNode, TSQLCondition& pCondition) {
  const QString lType = pTable.Column(QStringLiteral("TreeType"));
  const QString lVersion = pTable.Column(QStringLiteral("Version"));
  const QString lNode = pTable.Column(QStringLiteral("NodeID"));
  const QString lLang = pTable.Column(QStringLiteral("LangISO"));
  // Tested before anything is added, so pCondition is unchanged when false is returned.
  if (lType.isEmpty() || lVersion.isEmpty() || lNode.isEmpty() || lLang.isEmpty()) return false;
  // The values stand in the order of their question marks. AddAnd appends, so earlier conditions
  // keep their values in front.
  pCondition.AddAnd(TSQLCondition::Create(
      lType + QStringLiteral(" = ? AND ") + lVersion + QStringLiteral(" = ? AND ") + lNode +
          QStringLiteral(" = ? AND ") + lLang + QStringLiteral(" = ?"),
      {qint64(pNode.TreeType), double(pNode.TreeVersion), pNode.NodeID, pNode.LangISO}));
  return true;
}

// Pads to two digits: "Key" and 3 give Key03, "Key" and 12 give Key12.
QString Numbered(const char* pPrefix, int pFilter) {
  return QString::fromLatin1(pPrefix) + QStringLiteral("%1").arg(pFilter, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString TTecDataFilterQuery::KeyColumn(int pFilter) { return Numbered("Key", pFilter); }
QString TTecDataFilterQuery::CaptionColumn(int pFilter) { return Numbered("Caption", pFilter); }

bool TTecDataFilterQuery::HeaderTableResolves() const { return Resolves(vDBBackend, kHeaderTable); }
bool TTecDataFilterQuery::DataTableResolves() const { return Resolves(vDBBackend, kDataTable); }

// Nullopt means the read failed. An empty list means there are no filters to offer, which includes
// a header table that does not resolve.
std::optional<QStringList> TTecDataFilterQuery::ReadCaptions(const TTecDataFilterNode& pNode) const {
  TFilterTable lTable;
  if (!lTable.Resolve(vDBBackend, kHeaderTable)) return QStringList();
  TSQLCondition lWhere;
  if (!NodeCondition(lTable, pNode, lWhere)) {
    LogError(kHeaderTable + QStringLiteral(": no node columns"));
    return std::nullopt;
  }
  std::unique_ptr<tDBDataset> lDS =
      lTable.DB->GetForwardDataset(QStringLiteral("SELECT * FROM ") + lTable.Quoted +
                                       QStringLiteral(" WHERE ") + lWhere.Text + QStringLiteral(" LIMIT 1"),
                                   dsSQL, lWhere.Values);
  if (!lDS || lDS->Failed()) return std::nullopt;
  QStringList lCaptions;
  if (lDS->Eof()) return lCaptions;
  // Stops at the first missing column or empty caption, so the list has no gaps and its index plus
  // 1 is the filter number. With Caption02 empty, a filled Caption03 is not reached.
  for (int i = 1; i <= kMaxFilters; ++i) {
    const int lField = lDS->FieldIndex(CaptionColumn(i));
    if (lField < 0) break;
    const QString lCaption = lDS->AsString(lField).value_or(QString());
    if (lCaption.isEmpty()) break;
    lCaptions << lCaption;
  }
  return lCaptions;
}

std::optional<std::vector<TTecDataChoice>> TTecDataFilterQuery::ReadChoices(
    const TTecDataFilterNode& pNode, int pFilter, const QStringList& pChosenKeys) const {
  TFilterTable lTable;
  // Unlike in ReadCaptions, a table that does not resolve counts as a failure here.
  if (pFilter < 1 || pFilter > kMaxFilters || !lTable.Resolve(vDBBackend, kDataTable)) return std::nullopt;
  const QString lKey = lTable.Column(KeyColumn(pFilter));
  const QString lCaption = lTable.Column(CaptionColumn(pFilter));
  if (lKey.isEmpty() || lCaption.isEmpty()) {
    LogError(kDataTable + QStringLiteral(": no columns of filter ") + QString::number(pFilter));
    return std::nullopt;
  }
  // Rows without a key for this filter offer no choice.
  TSQLCondition lWhere =
      TSQLCondition::Create(lKey + QStringLiteral(" IS NOT NULL AND ") + lKey + QStringLiteral(" <> ''"));
  for (int i = 0; i < pChosenKeys.size() && i < kMaxFilters; ++i) {
    // The filter's own key is left out so that its alternatives stay selectable. For filter 2 and
    // the keys a, b, c, the query binds Key01 = a and Key03 = c.
    if (i + 1 == pFilter || pChosenKeys[i].isEmpty()) continue;
    const QString lOther = lTable.Column(KeyColumn(i + 1));
    if (lOther.isEmpty()) return std::nullopt;
    lWhere.AddAnd(TSQLCondition::Create(lOther + QStringLiteral(" = ?"), {pChosenKeys[i]}));
  }
  if (!NodeCondition(lTable, pNode, lWhere)) return std::nullopt;
  std::unique_ptr<tDBDataset> lDS = lTable.DB->GetForwardDataset(
      QStringLiteral("SELECT DISTINCT ") + lKey + QStringLiteral(", ") + lCaption + QStringLiteral(" FROM ") +
          lTable.Quoted + QStringLiteral(" WHERE ") + lWhere.Text + QStringLiteral(" ORDER BY ") + lCaption,
      dsSQL, lWhere.Values);
  if (!lDS) return std::nullopt;
  std::vector<TTecDataChoice> lChoices;
  // Field 0 is the key and field 1 the caption. Only the caption is trimmed; the key stays as
  // stored because it is later compared for equality.
  for (; !lDS->Eof(); lDS->Next())
    lChoices.push_back(
        {lDS->AsString(1).value_or(QString()).trimmed(), lDS->AsString(0).value_or(QString())});
  // Asked after the loop, so a read that breaks off midway does not pass as a complete list.
  if (lDS->Failed()) return std::nullopt;
  return lChoices;
}

TSQLCondition TTecDataFilterQuery::Condition(const QString& pLangISO, const QStringList& pChosenKeys) const {
  TFilterTable lTable;
  if (!lTable.Resolve(vDBBackend, kDataTable)) return {};
  TSQLCondition lKeys;
  for (int i = 0; i < pChosenKeys.size() && i < kMaxFilters; ++i) {
    if (pChosenKeys[i].isEmpty()) continue;
    const QString lColumn = lTable.Column(KeyColumn(i + 1));
    if (lColumn.isEmpty()) {
      LogError(kDataTable + QStringLiteral(": no column ") + KeyColumn(i + 1));
      // A chosen key without its column drops the whole condition instead of applying the others
      // alone.
      return {};
    }
    lKeys.AddAnd(TSQLCondition::Create(lColumn + QStringLiteral(" = ?"), {pChosenKeys[i]}).Enclosed());
  }
  const QString lLang = lTable.Column(QStringLiteral("LangISO"));
  // Without a chosen key there is no condition at all; the language alone does not filter.
  if (lKeys.IsEmpty() || lLang.isEmpty()) return {};
  return lKeys.AddAnd(TSQLCondition::Create(lLang + QStringLiteral(" = ?"), {pLangISO})).Enclosed();
}

// Looks at the first character only: "10 mm" and "-5" pass, while a single "M8" makes the result
// false. An empty list gives true.
bool TecDataChoicesAreNumeric(const std::vector<TTecDataChoice>& pChoices) {
  return std::all_of(pChoices.begin(), pChoices.end(), [](const TTecDataChoice& c) {
    const QString& lText = c.Caption;
    return !lText.isEmpty() &&
           (lText[0] == QLatin1Char('-') || lText[0] == QLatin1Char('+') || lText[0].isDigit());
  });
}

double TecDataLeadingNumber(const QString& pCaption, const TFormatSettings& pFS) {
  // Every leading part is tried: "1,5" reads although "1," may not.
  double lResult = 0;
  double lValue = 0;
  // The longest prefix that reads wins. With a decimal comma, "2,5 mm" gives 2 at first and then
  // 2.5, and the longer prefixes with letters change nothing. The result is 0 when no prefix
  // reads.
  for (qsizetype lLength = 1; lLength <= pCaption.size(); ++lLength)
    if (TryStrToFloat(pCaption.left(lLength), lValue, pFS)) lResult = lValue;
  return lResult;
}

// Text order puts "10 mm" before "9 mm"; by number, 9 comes first. If one caption does not begin
// like a number, the given order is kept.
void SortTecDataChoices(std::vector<TTecDataChoice>& pChoices, const TFormatSettings& pFS) {
  if (!TecDataChoicesAreNumeric(pChoices)) return;
  std::vector<std::pair<double, TTecDataChoice>> lKeyed;
  lKeyed.reserve(pChoices.size());
  // Each caption is read once, before its choice is moved into the pair, so sorting does not parse
  // again.
  for (TTecDataChoice& lChoice : pChoices)
    lKeyed.emplace_back(TecDataLeadingNumber(lChoice.Caption, pFS), std::move(lChoice));
  // Stable, so choices with equal numbers keep the order they came in.
  std::stable_sort(lKeyed.begin(), lKeyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < lKeyed.size(); ++i) pChoices[i] = std::move(lKeyed[i].second);
}
