/*
 * Joins conditions, keeping values in placeholder order; AddAnd adds no parentheses, so a text
 * with OR needs Enclosed first.
 */
#include "catalog/grid/SQLCondition.h"

TSQLCondition& TSQLCondition::AddAnd(const TSQLCondition& pOther) {
  if (pOther.IsEmpty()) return *this;
  if (!IsEmpty()) Text += QStringLiteral(" AND ");
  Text += pOther.Text;
  Values += pOther.Values;
  return *this;
}

TSQLCondition TSQLCondition::Enclosed() const {
  if (IsEmpty()) return *this;
  return TSQLCondition{QLatin1Char('(') + Text + QLatin1Char(')'), Values};
}
