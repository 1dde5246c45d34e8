#pragma once
// Reading master-data values by name. Every part of an article record
// answers dotted value names ("BRGEW.KG", "LOGISTICS.N001.ZDXG_MINBM"): it
// splits off the head, looks it up in a table of its own and hands the tail
// to the reader found there. This header holds what all those tables share:
// the split, the text forms of the nullable values, and the table type.
#include <QHash>
#include <QString>
#include <functional>

#include "articles/CommonDataClasses.h"
#include "foundation/values/AtomarDataTypes.h"

struct tPMDName {
  QString vHead;
  QString vTail;

  // Upper-cased and trimmed, one leading "." removed, then cut at the first
  // "."; the tail may be empty.
  static tPMDName Split(const QString& pValueName);
};

// Text forms: a text as stored, a number as digits, a Boolean through its
// texts, each empty when unassigned; a day as yyyymmdd, "0" without one.
QString PMDText(const TAtomarString& pValue);
QString PMDText(const TAtomarInteger& pValue);
QString PMDText(const TAtomarBoolean& pValue);
QString PMDDay(const TAtomarDateTime& pValue);
// The weight in pUnit (empty: its own unit) with pDecimals places.
QString PMDWeightAs(const TWeight& pWeight, const QString& pUnit, int pDecimals);
// An amount with two decimals and no currency sign.
QString PMDAmount(const TAtomarCurrency& pValue);

// One table per class: head → reader of the tail. A head the table lacks
// answers the empty text.
template <class T>
using tPMDReader = std::function<QString(const T& pData, const QString& pTail, qint32 pOrderQty)>;

template <class T>
class tPMDReaders {
 public:
  void Add(const QString& pHead, tPMDReader<T> pReader) { vReaders.insert(pHead, std::move(pReader)); }
  // A reader that ignores tail and order quantity.
  void Add(const QString& pHead, std::function<QString(const T&)> pReader) {
    Add(pHead, tPMDReader<T>([pReader](const T& pData, const QString&, qint32) { return pReader(pData); }));
  }
  bool Contains(const QString& pHead) const { return vReaders.contains(pHead); }
  // The reader of a head, none when the table lacks it; tables are built
  // once, so it stays valid.
  const tPMDReader<T>* Find(const QString& pHead) const {
    const auto lIt = vReaders.constFind(pHead);
    return lIt == vReaders.constEnd() ? nullptr : &*lIt;
  }
  // False when the head is not in the table; pResult is then untouched.
  bool Read(const T& pData, const tPMDName& pName, qint32 pOrderQty, QString& pResult) const {
    const tPMDReader<T>* lReader = Find(pName.vHead);
    if (!lReader) return false;
    pResult = (*lReader)(pData, pName.vTail, pOrderQty);
    return true;
  }

 private:
  QHash<QString, tPMDReader<T>> vReaders;
};
