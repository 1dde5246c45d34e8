#include "articles/CommonDataClasses.h"

TLangText::TLangText(const QString& pLangISO) : vLangISO(pLangISO), vText(TAtomarString::Create(QString())) {}

TLangText::TLangText(const QString& pLangISO, const TAtomarString& pVal) : vLangISO(pLangISO), vText(pVal) {}

TLangText::TLangText(const QString& pLangISO, const TAtomarString& pVal, const TAtomarDateTime& pDate)
    : vLangISO(pLangISO), vText(pVal), vChanged(pDate) {}

bool TLangText::LoadFromSource(const TLangText& pSource) {
  *this = pSource;
  return true;
}

void TLangText::Clear() {
  vLangISO.clear();
  vText = TAtomarString();
  vChanged = TAtomarDateTime();
}

TMultiLangText::TMultiLangText(const TMultiLangText& pSource) { LoadFromSource(pSource); }

TMultiLangText& TMultiLangText::operator=(const TMultiLangText& pSource) {
  if (this != &pSource) {
    Clear();
    LoadFromSource(pSource);
  }
  return *this;
}

TLangText* TMultiLangText::Items(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  return vItems[size_t(pIndex)].get();
}

bool TMultiLangText::LoadFromSource(const TMultiLangText& pSource) {
  if (&pSource == this) {
    const TMultiLangText copy(pSource);
    return LoadFromSource(copy);
  }
  for (const auto& item : pSource.vItems) vItems.push_back(std::make_unique<TLangText>(*item));
  return true;
}

bool TMultiLangText::LangISOExists(const QString& pLangISO) const {
  return GetAsLangText(pLangISO) != nullptr;
}

TLangText* TMultiLangText::GetAsLangText(const QString& pLangISO) const {
  const QString iso = pLangISO.toUpper();
  for (const auto& item : vItems)
    if (item->LangISO().toUpper() == iso) return item.get();
  return nullptr;
}

void TMultiLangText::SetLangText(const QString& pLangISO, const QString& pData) {
  SetLangText(pLangISO, TAtomarString::Create(pData));
}

void TMultiLangText::SetLangText(const QString& pLangISO, const TAtomarString& pData) {
  SetLangText(pLangISO, pData, TAtomarDateTime());
}

void TMultiLangText::SetLangText(const QString& pLangISO, const TAtomarString& pData,
                                 const TAtomarDateTime& pChanged) {
  TLangText* entry = GetAsLangText(pLangISO);
  if (!entry) {
    vItems.push_back(std::make_unique<TLangText>(pLangISO));
    entry = vItems.back().get();
  }
  entry->SetText(pData);
  entry->SetChanged(pChanged);
}

void TMultiLangText::SetLangText(const TLangText& pData) {
  SetLangText(pData.LangISO(), pData.Text(), pData.Changed());
}
