/*
 * Answers the quick order's lookups from in-memory sets and maps and records the questions, so a
 * test can check the result as well as which sources were consulted. FillQuickorderTable loads the
 * shared numbers; a test may then add entries, set vThrow or clear vAsked between calls. Convert
 * and BaseNumber leave no entry in vAsked.
 */
#pragma once
// A table of invented numbers behind the quick order's lookups, one small
// table per source.
#include <QMap>
#include <QSet>
#include <QStringList>
#include <stdexcept>

#include "carts/Quickorder.h"

namespace carttest {

// Each source knows a few numbers; Convert upper-cases and drops blanks as
// the normaliser would, and gives no number for texts with "#".
class TTableLookup : public IQuickorderLookup {
 public:
  QSet<QString> vArticles, vCustomerArticles, vOldData;
  QMap<QString, QString> vEAN, vMFN, vUPC, vCustPartNo, vConfigurable, vBase;
  QStringList vAsked;
  bool vThrow = false;

  void Convert(const QString& pText, QString& pComplete, QString& pWithOptions) override {
    if (vThrow) throw std::runtime_error("lookup failed");
    // A text with "#" leaves both numbers empty. Otherwise "7qx2 214-9" gives "7QX2 214-9" as the
    // complete number and "7QX2 214", the part before the first "-", as the one with options.
    pComplete = pText.contains('#') ? QString() : pText.toUpper();
    pWithOptions = pComplete.section('-', 0, 0);
  }
  bool InArticleData(const QString& p) override { return Asked("article " + p) && vArticles.contains(p); }
  QString FromEAN(const QString& p) override { return Asked("ean " + p) ? vEAN.value(p) : QString(); }
  QString FromMFN(const QString& p) override { return Asked("mfn " + p) ? vMFN.value(p) : QString(); }
  QString FromUPC(const QString& p) override { return Asked("upc " + p) ? vUPC.value(p) : QString(); }
  bool Configurable(const QString& p, const QString& pFreetext, QString& pComplete) override {
    // Recorded with the free text, so a test can see that it arrived; pComplete stays untouched
    // when the number is unknown.
    Asked("xds " + p + " " + pFreetext);
    if (!vConfigurable.contains(p)) return false;
    pComplete = vConfigurable.value(p);
    return true;
  }
  QString FromCustPartNo(const QString& p) override {
    return Asked("cust " + p) ? vCustPartNo.value(p) : QString();
  }
  bool InCustomerArticles(const QString& p) override {
    return Asked("custart " + p) && vCustomerArticles.contains(p);
  }
  bool InOldData(const QString& p) override { return Asked("old " + p) && vOldData.contains(p); }
  QString BaseNumber(const QString& p) override { return vBase.value(p); }

 private:
  // Returns true so that it can stand in front of a lookup in one expression: a question that
  // finds nothing is recorded too.
  bool Asked(const QString& pWhat) {
    vAsked << pWhat;
    return true;
  }
};

inline void FillQuickorderTable(TTableLookup& pLookup) {
  pLookup.vArticles = {"7QX2 214-1KG40-0XB0", "7QX2 214", "7QX3 100.5", "AB12.5"};
  pLookup.vEAN = {{"4099123456781", "7QX2 300-1AA00"}};
  pLookup.vMFN = {{"MF-88", "7QX2 301-1AA00"}};
  pLookup.vUPC = {{"012345678905", "7QX2 302-1AA00"}};
  pLookup.vConfigurable = {{"7QX5 500-0ZZ99-Z", "7QX5 500-0ZZ99-Z A12"}};
  pLookup.vCustPartNo = {{"KD-1001", "7QX2 303-1AA00"}};
  pLookup.vCustomerArticles = {"EIGEN-42"};
  pLookup.vOldData = {"7QX1 999-0AA00", "7QX1 900", "ALT-77"};
  // The number itself is in no other table, but its base number is in vOldData.
  pLookup.vBase = {{"7QX1 900-7ZZ00", "7QX1 900"}};
}

}  // namespace carttest
