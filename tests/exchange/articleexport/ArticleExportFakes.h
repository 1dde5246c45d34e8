#pragma once
// Articles of a test's own behind the export job's article access: each a
// table of values by data name; numbers are kept with a point and given out
// in the locale the test chooses, as the catalogue gives them.
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "articles/PMDValue.h"
#include "exchange/articleexport/ConvertArticleAccess.h"

using Values = std::map<QString, QString>;

// Articles by number, each a table of values by data name.
class TFakeArticles : public TConvertArticleAccess {
 public:
  explicit TFakeArticles(std::map<QString, Values>* pArticles, QStringList* pTrace)
      : vArticles(pArticles), vTrace(pTrace) {}
  void SetExportMode(bool pOn) override { *vTrace << (pOn ? "export mode on" : "export mode off"); }
  void Preload(const QStringList& pPartNos) override { *vTrace << "preload " + pPartNos.join(','); }
  void ReadAhead(const QStringList& pPartNos) override { *vTrace << "read ahead " + pPartNos.join(','); }
  void DropPreloaded() override { *vTrace << "drop preloaded"; }
  bool Load(const QString& pPartNo) override {
    const auto lFound = vArticles->find(pPartNo);
    vCurrent = lFound == vArticles->end() ? nullptr : &lFound->second;
    vNo = pPartNo;
    return vCurrent != nullptr;
  }
  bool CalculatePrices(const QString& pCustomerNumber, const QString& pGroup) override {
    *vTrace << "prices for " + pCustomerNumber + "/" + pGroup;
    if (!vCurrent) return false;
    (*vCurrent)["SALES.KOND.CP.1.KBETR"] = (*vCurrent)["NET"];
    return true;
  }
  QString CompletePartNo() const override { return vNo; }
  QString PartNoWithOptions() const override { return QString(vNo).remove('+'); }
  QString Value(const QString& pName) const override {
    const auto lFound = vCurrent->find(pName);
    // A price type the article lacks answers the no-value marker, as the catalogue does.
    if (lFound == vCurrent->end()) return pName.startsWith("SALES.KOND.") ? PMDNoValueMarker() : QString();
    bool lNumber = false;
    const double lValue = QLocale::c().toDouble(lFound->second, &lNumber);
    if (!lNumber || !vNumbersIn || !pName.contains(QRegularExpression("KBETR|GEW|ROHBAS|^NET$")))
      return lFound->second;
    return vNumbersIn->toString(lValue, 'f', QLocale::FloatingPointShortest)
        .remove(vNumbersIn->groupSeparator());
  }
  // Numbers given out in this locale's form; as stored without one.
  void SetNumbersIn(const QLocale* pLocale) { vNumbersIn = pLocale; }
  bool UseMCLogic() const override { return Value("MC") == "1"; }
  QString ImageLinkLarge() const override { return Value("LINK"); }
  QString ImageSubtitle(const QString& pLangISO) const override { return Value("SUBTITLE." + pLangISO); }
  bool HasMetalSurcharge() override { return Value("METAL") == "1"; }
  void ClearMetalData() override {
    for (auto& [lKey, lValue] : *vCurrent)
      if (lKey.startsWith("LOGISTICS.ZDXG_ROH")) lValue.clear();
  }
  void RemoveFromCache() override { *vTrace << "dropped " + vNo; }

 private:
  std::map<QString, Values>* vArticles;
  QStringList* vTrace;
  Values* vCurrent = nullptr;
  const QLocale* vNumbersIn = nullptr;
  QString vNo;
};
