#include "catalog/grid/LMRGridSQL.h"

#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/nodedata/LMRNodeData.h"

namespace {

// Quotes inside the value are doubled, so O'Ring becomes 'O''Ring'.
QString SQLiteLiteral(const QString& pValue) {
  QString lValue = pValue;
  lValue.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + lValue + QLatin1Char('\'');
}

// The placeholder that begins at pText[pAt] ("[Name]"), folded; empty when none.
QString PlaceholderAt(const QString& pText, qsizetype pAt, qsizetype& pLength) {
  // pAt must lie inside the text. pLength is written only when a closing bracket is found, so
  // callers look at the returned name first.
  if (pText[pAt] != QLatin1Char('[')) return {};
  const qsizetype lEnd = pText.indexOf(QLatin1Char(']'), pAt);
  if (lEnd < 0) return {};
  pLength = lEnd - pAt + 1;
  // The brackets stay part of the name, so the keys of the value and name maps are written like
  // [nodeid], in folded case.
  return pText.mid(pAt, pLength).toCaseFolded();
}

// A literal's content with placeholders: pieces joined by ||.
void FillLiteral(const QString& pContent, const QHash<QString, QVariant>& pValues, QString& pText,
                 QVariantList& pBound) {
  // With a value for [nodeid], the content T_[NodeID] becomes ('T_' || ?), and the content
  // [NodeID] alone becomes a bare question mark. A question mark left inside the quotes would be
  // plain text to SQLite, hence the splitting.
  QStringList lPieces;
  QString lPlain;
  for (qsizetype i = 0; i < pContent.size();) {
    qsizetype lLength = 0;
    const QString lName = PlaceholderAt(pContent, i, lLength);
    if (!lName.isEmpty() && pValues.contains(lName)) {
      if (!lPlain.isEmpty()) lPieces << SQLiteLiteral(lPlain);
      lPlain.clear();
      lPieces << QStringLiteral("?");
      pBound << pValues.value(lName);
      i += lLength;
    } else {
      // A bracket without a known name also lands here and stays in the literal character by
      // character.
      lPlain += pContent[i++];
    }
  }
  // An empty literal has no pieces yet and must still come out as ''; without this the condition
  // would lose an operand.
  if (!lPlain.isEmpty() || lPieces.isEmpty()) lPieces << SQLiteLiteral(lPlain);
  // The parentheses keep the joined pieces a single operand next to whatever surrounds the
  // literal.
  pText += lPieces.size() == 1 ? lPieces.front()
                               : QLatin1Char('(') + lPieces.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

// A database that is not active is opened here. Each failure ends in the same empty info, so
// callers need just the one test, Resolved.
tDBPhysTableInfo Resolve(tDBBackend* pBackend, const QString& pLogical) {
  if (!pBackend || pLogical.isEmpty()) return tDBPhysTableInfo::Create(nullptr);
  tDBPhysTableInfo lInfo = pBackend->GetPhysTableInfo(pLogical, 1);
  if (!lInfo.IsValid() || !lInfo.DBHandler) return tDBPhysTableInfo::Create(nullptr);
  if (!lInfo.DBHandler->DatabaseActive() && !lInfo.DBHandler->OpenDatabase())
    return tDBPhysTableInfo::Create(nullptr);
  return lInfo;
}

bool Resolved(const tDBPhysTableInfo& pInfo) { return pInfo.IsValid() && pInfo.DBHandler; }

// ref.column, the column checked; empty when it does not exist.
QString Column(const tDBPhysTableInfo& pTable, const QString& pRef, const QString& pColumn) {
  if (!Resolved(pTable) || pRef.isEmpty()) return {};
  const QString lField = pTable.DBHandler->QuotedFieldName(pTable.TableName, pColumn, false);
  return lField.isEmpty() ? QString() : pRef + QLatin1Char('.') + lField;
}

// The column under its own name, or the stand-in when the table or column is missing.
QString ColumnOr(const tDBPhysTableInfo& pTable, const QString& pRef, const QString& pColumn,
                 const QString& pStandIn) {
  // The alias is the asked name in both cases, so the result keeps its columns when a table is
  // absent: a missing Image gives '' under the name Image.
  const QString lColumn = Column(pTable, pRef, pColumn);
  return (lColumn.isEmpty() ? pStandIn : lColumn) + QStringLiteral(" AS ") +
         SQLTools::QuoteIdentifier(pColumn);
}

// The values of a node's placeholders.
QHash<QString, QVariant> NodeValues(const tLMRNodeDataPageItem& pNode) {
  // A node without a parent item supplies just [datapage]; the other names then have no value and
  // stay in the text as written.
  QHash<QString, QVariant> lValues;
  const tLMRNodeDataItem* lItem = pNode.Parent();
  if (lItem) {
    const TLMRTreeKey& lKey = lItem->TreeKey();
    lValues.insert(QStringLiteral("[treetype]"), qint64(lKey.TreeType));
    // Bound widened to double, as the release stores the version.
    lValues.insert(QStringLiteral("[version]"), double(lKey.TreeVersion));
    lValues.insert(QStringLiteral("[nodeid]"), lKey.NodeID);
  }
  lValues.insert(QStringLiteral("[datapage]"), pNode.Definition() ? pNode.Definition()->ID() : QString());
  return lValues;
}

}  // namespace

// Converts the Jet text first, then scans it once from left to right. Names are put in as SQL text
// because a table reference cannot be bound; values become question marks, and their order in
// Values is the order of the marks.
TSQLCondition FillConditionTemplate(const QString& pJetText, const QHash<QString, QVariant>& pValues,
                                    const QHash<QString, QString>& pNames) {
  const QString lText = SQLTools::JetConditionToSQLite(pJetText);
  TSQLCondition lResult;
  QString& lOut = lResult.Text;
  for (qsizetype i = 0; i < lText.size();) {
    const QChar c = lText[i];
    // Literals are taken out whole, since placeholders inside quotes need the joining done by
    // FillLiteral.
    if (c == QLatin1Char('\'')) {
      QString lContent;
      qsizetype j = i + 1;
      for (; j < lText.size(); ++j) {
        if (lText[j] != c) {
          // A doubled quote stands for one quote of the content; SQLiteLiteral doubles it again on
          // output.
          lContent += lText[j];
        } else if (j + 1 < lText.size() && lText[j + 1] == c) {
          lContent += c;
          ++j;
        } else {
          break;
        }
      }
      FillLiteral(lContent, pValues, lOut, lResult.Values);
      // j stands on the closing quote, or at the end of the text when the literal is not closed;
      // in both cases the scan goes on behind it.
      i = j + 1;
      continue;
    }
    qsizetype lLength = 0;
    const QString lName = PlaceholderAt(lText, i, lLength);
    // Names are tried before values, so a placeholder found in both maps becomes a table
    // reference.
    if (!lName.isEmpty() && pNames.contains(lName)) {
      lOut += pNames.value(lName);
      i += lLength;
    } else if (!lName.isEmpty() && pValues.contains(lName)) {
      lOut += QLatin1Char('?');
      lResult.Values << pValues.value(lName);
      i += lLength;
    } else if (!lName.isEmpty()) {
      // An unknown bracketed name may be a quoted column. It is copied in one piece, so that an
      // apostrophe inside it does not start a literal.
      lOut += lText.mid(i, lLength);
      i += lLength;
    } else {
      lOut += c;
      ++i;
    }
  }
  lResult.Text = lResult.Text.trimmed();
  return lResult;
}

QString TLMRGridQueryBuilder::GetKeyTableName(const TLMRTreeType* pTree) const {
  return (pTree ? pTree->DataTablePrefix() : QStringLiteral("Data_")) + QStringLiteral("ArticleData");
}

// Null when the key table cannot be resolved. Asking may open the database.
tDBHandler* TLMRGridQueryBuilder::GetDBHandlerForPartNoGrid(const TLMRTreeType* pTree) const {
  return Resolve(vDBBackend, GetKeyTableName(pTree)).DBHandler;
}

TLMRGridQuery TLMRGridQueryBuilder::FieldListQuery() const {
  const tDBPhysTableInfo lKeyTable = Resolve(vDBBackend, GetKeyTableName(nullptr));
  TLMRGridQueryInput lInput;
  // Without a tree the article query names its table by the same quoted name, so these conditions
  // fit its FROM part.
  const QString lRef = SQLTools::QuoteIdentifier(lKeyTable.TableName);
  for (const QString& lField : KeyFields().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    // A key field that the table lacks gives NULL = NULL, which is not true either, so the query
    // still returns no row.
    const QString lColumn = Column(lKeyTable, lRef, lField);
    // Compared with NULL: no row, only the field list.
    lInput.Additional.AddAnd(TSQLCondition::Create((lColumn.isEmpty() ? QStringLiteral("NULL") : lColumn) +
                                                   QStringLiteral(" = NULL")));
  }
  return GetSQLForPartNoGrid(lInput);
}

// Works in steps: resolve the tables, choose the node's case, build the joins, then the
// conditions, then the columns. Tables other than the article table may be missing at any step
// without stopping the query.
TLMRGridQuery TLMRGridQueryBuilder::GetSQLForPartNoGrid(const TLMRGridQueryInput& pInput) const {
  TLMRGridQuery lQuery;
  const TLMRTreeType* lTree = pInput.Tree;
  const QString lPrefix = lTree ? lTree->DataTablePrefix() : QStringLiteral("Data_");
  const tDBPhysTableInfo A = Resolve(vDBBackend, lPrefix + QStringLiteral("ArticleData"));
  if (!Resolved(A)) return lQuery;
  lQuery.DB = A.DBHandler;
  const QString lA = SQLTools::QuoteIdentifier(A.TableName);
  // An empty reference means that the table takes no part in this query; the joins, conditions and
  // columns below test for that.
  const auto Ref = [&](const tDBPhysTableInfo& pTable) {
    return Resolved(pTable) ? vDBBackend->GetJoinTableRef(A, pTable) : QString();
  };

  const tDBPhysTableInfo R =
      lTree ? Resolve(vDBBackend, lTree->ReferenceTable()) : tDBPhysTableInfo::Create(nullptr);
  // The filter table is wanted only for a technical filter that has a condition, in a tree that
  // says how to join it.
  const bool lTecData = lTree && pInput.FilterKind == gfkTecData &&
                        !lTree->ReferenceJoinToFilter().isEmpty() && !pInput.Filter.IsEmpty();
  const tDBPhysTableInfo TF =
      lTecData ? Resolve(vDBBackend, QStringLiteral("Treefilter_Data")) : tDBPhysTableInfo::Create(nullptr);
  // The count needs the optional tables only where a condition could.
  const bool lOptional = pInput.ResultType != srtCount || !pInput.Additional.IsEmpty() ||
                         (pInput.FilterKind == gfkText && !pInput.Filter.IsEmpty());
  const TLMRTablesForSQL lTables = pInput.Tables;
  const auto Optional = [&](TLMRTableForSQLAllowed pKind, const QString& pLogical) {
    return lOptional && lTables.Contains(pKind) ? Resolve(vDBBackend, pLogical)
                                                : tDBPhysTableInfo::Create(nullptr);
  };
  const tDBPhysTableInfo X = Optional(tsaArticleTexts, lPrefix + QStringLiteral("ArticleTexts"));
  const tDBPhysTableInfo I = Optional(tsaArticleImages, lPrefix + QStringLiteral("ArticleImageLinks"));
  const tDBPhysTableInfo C = Optional(tsaArticleCustomerNumber, QStringLiteral("CustomerPartNo"));
  const tDBPhysTableInfo S = Optional(tsaArticleSuccessor, QStringLiteral("Data_ArticleSuccessors"));
  const QString lR = Ref(R), lTF = Ref(TF), lX = Ref(X), lI = Ref(I), lC = Ref(C), lS = Ref(S);

  // The node condition's case.
  const tLMRNodeDataPageItem* lNode = pInput.Node;
  const tLMRNodeDataPageDataItem* lFirst = lNode && lNode->DataCount() > 0 ? lNode->GetData(0) : nullptr;
  const QString lLink = lFirst ? lFirst->DataLink().trimmed() : QString();
  // Without data items, or with the link *, the node shows the articles its tree's reference table
  // assigns to it. If that table is missing, * leads to the 0 = 1 condition below; TRUE adds no
  // node condition, and other text is itself the condition template.
  const bool lByReference = lNode && !lR.isEmpty() && (!lFirst || lLink == QLatin1String("*"));

  QString lSource = lA;
  QVariantList lJoinValues;
  bool lFilterJoined = false;
  // Wraps the source built so far, giving ((A join R) join X), with the article table innermost.
  // If no join text can be built, lSource stays as it is.
  const auto Join = [&](const tDBPhysTableInfo& pTable, TDBJoinType pKind, const QString& pField,
                        const QString& pOtherField) {
    QString lPart;
    if (vDBBackend->GetJoinTableString(A, pTable, lPart, false, pKind, pField, pOtherField))
      lSource = QLatin1Char('(') + lSource + lPart + QLatin1Char(')');
  };
  if (lByReference) {
    // An inner join, so articles without a reference row drop out; the left joins further down
    // keep articles that lack texts, images or numbers.
    Join(R, mjtInner, QStringLiteral("PartNo"), lTree->ReferenceKeyToArticle());
    if (!lTF.isEmpty()) {
      // Just the two table names are replaced here; the node's values are not offered to this
      // template.
      const TSQLCondition lOn = FillConditionTemplate(
          lTree->ReferenceJoinToFilter(), {},
          {{QStringLiteral("[referencetable]"), lR}, {QStringLiteral("[filtertable]"), lTF}});
      QString lPart;
      if (vDBBackend->GetJoinTableString(A, TF, lPart, false, mjtInner, lOn.Text)) {
        lSource = QLatin1Char('(') + lSource + lPart + QLatin1Char(')');
        lJoinValues += lOn.Values;
        // The filter's condition may be added only once its table is in the source, which is why
        // this is remembered for the WHERE part.
        lFilterJoined = true;
      }
    }
  }
  if (!lX.isEmpty()) Join(X, mjtLeft, QStringLiteral("PartNo"), QStringLiteral("PartNo"));
  if (!lI.isEmpty()) Join(I, mjtLeft, QStringLiteral("ImageLink"), QStringLiteral("PKey"));
  if (!lC.isEmpty()) Join(C, mjtLeft, QStringLiteral("PartNo"), QStringLiteral("PartNo"));
  if (!lS.isEmpty()) Join(S, mjtLeft, QStringLiteral("PartNo"), QStringLiteral("PartNo"));

  // Each condition in parentheses, so that an OR inside one stays inside it.
  TSQLCondition lWhere;
  if (lNode) {
    QHash<QString, QString> lNames;
    // Without a reference table the placeholder is not known and remains in the condition as
    // written.
    if (!lR.isEmpty()) lNames.insert(QStringLiteral("[referencetable]"), lR);
    if (lByReference) {
      lWhere.AddAnd(
          FillConditionTemplate(lTree->ReferenceKeyToTree(), NodeValues(*lNode), lNames).Enclosed());
      if (lFilterJoined) lWhere.AddAnd(pInput.Filter.Enclosed());
    } else if (lLink.isEmpty() || lLink == QLatin1String("*")) {
      // All articles of a reference that does not exist: none, and no failing query.
      lWhere.AddAnd(TSQLCondition::Create(QStringLiteral("0 = 1")));
    } else if (lLink.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0) {
      lWhere.AddAnd(FillConditionTemplate(lLink, NodeValues(*lNode), lNames).Enclosed());
    }
  }
  // A text filter applies with or without a node, unlike the technical filter, which needs the
  // reference join.
  if (pInput.FilterKind == gfkText) lWhere.AddAnd(pInput.Filter.Enclosed());
  if (!lX.isEmpty()) {
    const QString lLang = Column(X, lX, QStringLiteral("LangISO"));
    if (!lLang.isEmpty())
      lWhere.AddAnd(TSQLCondition::Create(lLang + QStringLiteral(" = ?"), {pInput.DataLanguage}));
  }
  lWhere.AddAnd(pInput.Additional.Enclosed());

  QString lSelect;
  const QString lPartNo = lA + QStringLiteral(".") + SQLTools::QuoteIdentifier(QStringLiteral("PartNo"));
  switch (pInput.ResultType) {
    case srtCount:
      lSelect = QStringLiteral("COUNT(") + lPartNo + QStringLiteral(") AS NCount");
      break;
    // Search and keys read the same column; they differ in that keys are left unsorted at the end.
    case srtSearch:
    case srtKeys:
      lSelect = lPartNo;
      break;
    case srtGRID: {
      const QString lEmpty = QStringLiteral("''");
      // The article's own columns come first, followed by a fixed set from the optional tables,
      // present or not.
      QStringList lColumns{lA + QStringLiteral(".*")};
      for (const char* lName : {"DescriptionLong", "DescriptionShort", "DescriptionSearch", "ImageSubtitle"})
        lColumns << ColumnOr(X, lX, QLatin1String(lName), lEmpty);
      lColumns << ColumnOr(I, lI, QStringLiteral("Image"), lEmpty)
               << ColumnOr(I, lI, QStringLiteral("ImageSize"), QStringLiteral("0"))
               << ColumnOr(C, lC, QStringLiteral("CustPartNo"), lEmpty)
               << ColumnOr(S, lS, QStringLiteral("PartNoSuccessorType"), lEmpty)
               << ColumnOr(S, lS, QStringLiteral("PartNoSuccessor"), lEmpty);
      // The flag belongs to the tree, so it is a constant for every row; without a tree it is 0.
      const bool lCanOrder = lTree && lTree->Flags().Contains(tfCanOrderArticles);
      lColumns << (lCanOrder ? QStringLiteral("1 AS CanOrder") : QStringLiteral("0 AS CanOrder"));
      lSelect = lColumns.join(QStringLiteral(", "));
      break;
    }
  }
  lQuery.SQL.Text = QStringLiteral("SELECT ") + lSelect + QStringLiteral(" FROM ") + lSource;
  if (!lWhere.IsEmpty()) lQuery.SQL.Text += QStringLiteral(" WHERE ") + lWhere.Text;
  if (pInput.ResultType != srtCount && pInput.ResultType != srtKeys)
    lQuery.SQL.Text += QStringLiteral(" ORDER BY ") + lPartNo;
  // The join conditions stand before WHERE in the text, so their values must come first; swapping
  // the two would bind values to the wrong marks.
  lQuery.SQL.Values = lJoinValues + lWhere.Values;
  return lQuery;
}

// Reads the document index alone. Tree, node and filter of the input are not used; the additional
// condition is the whole WHERE part, so it needs no parentheses.
TLMRGridQuery TLMRDocumentGridQueryBuilder::GetSQLForPartNoGrid(const TLMRGridQueryInput& pInput) const {
  TLMRGridQuery lQuery;
  const tDBPhysTableInfo D = Resolve(vDBBackend, kDocumentIndexTable);
  if (!Resolved(D)) return lQuery;
  lQuery.DB = D.DBHandler;
  const QString lD = SQLTools::QuoteIdentifier(D.TableName);
  const QString lText = Column(D, lD, QStringLiteral("Text"));
  QString lSelect;
  if (pInput.ResultType == srtCount) {
    lSelect = QStringLiteral("COUNT(") + lD + QStringLiteral(".NodeID) AS NCount");
  } else {
    // The text is cut to its first 250 characters and the dots are added whatever its length.
    // Without a Text column the cell shows just the dots.
    lSelect = lD + QStringLiteral(".TreeType, ") + lD + QStringLiteral(".Version, ") + lD +
              QStringLiteral(".NodeID, substr(") + (lText.isEmpty() ? QStringLiteral("''") : lText) +
              QStringLiteral(", 1, 250) || '...' AS DocTextStart");
  }
  lQuery.SQL.Text = QStringLiteral("SELECT ") + lSelect + QStringLiteral(" FROM ") + lD;
  if (!pInput.Additional.IsEmpty()) lQuery.SQL.Text += QStringLiteral(" WHERE ") + pInput.Additional.Text;
  // Sorting needs the Text column; where it is missing the rows come unsorted instead of the query
  // failing.
  if (pInput.ResultType != srtCount && !lText.isEmpty())
    lQuery.SQL.Text += QStringLiteral(" ORDER BY ") + lText;
  lQuery.SQL.Values = pInput.Additional.Values;
  return lQuery;
}
