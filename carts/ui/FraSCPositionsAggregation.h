/*
 * Leaves filling and captions to the derived panel and gives it text and settings lookups over two
 * hooks, which the derived class has to set itself.
 */
#pragma once
// The base of the totals panel below a cart's position tree.
#include <QFrame>

#include "carts/SCCartWindowRules.h"
#include "foundation/text/LangStringHook.h"

class TSCTemplate;

class TfraSCPositionsAggregation : public QFrame {
  Q_OBJECT

 public:
  explicit TfraSCPositionsAggregation(QWidget* pParent = nullptr) : QFrame(pParent) {}

  virtual bool FillAggregation(TSCTemplate* pData) = 0;
  virtual void SetLangStrings() = 0;

 protected:
  QString LString(const char* pKey, const char* pDefault) const {
    return LookupText(FOnGetLString, pKey, pDefault);
  }
  // Without a hook the settings are 0, so no flag is set.
  TSCCartSettings Settings() const { return FOnGetSettings ? FOnGetSettings() : 0; }

  TLangStringHookFunc FOnGetLString;
  TSCGetCartSettingsFunc FOnGetSettings;
};
