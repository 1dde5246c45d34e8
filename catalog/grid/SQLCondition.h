#pragma once
// A condition of an assembled query: its SQL text with "?" placeholders and
// the values bound to them, in order. Filters and grids hand conditions on
// in this form, so that no value is ever pasted into the SQL text.
#include <QString>
#include <QVariantList>

struct TSQLCondition {
  QString Text;
  QVariantList Values;

  static TSQLCondition Create(const QString& pText, const QVariantList& pValues = {}) {
    return TSQLCondition{pText, pValues};
  }

  bool IsEmpty() const { return Text.isEmpty(); }
  // pOther joined with " AND "; an empty side leaves the other as it is.
  TSQLCondition& AddAnd(const TSQLCondition& pOther);
  // "(" + Text + ")"; empty stays empty.
  TSQLCondition Enclosed() const;

  bool operator==(const TSQLCondition&) const = default;
};
