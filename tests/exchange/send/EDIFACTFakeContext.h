/*
 * Answers the questions of the EDIFACT sender from plain values that a test sets, with no cart,
 * catalogue or user settings behind them. The context only refers to the state, so a test can
 * change the state between calls, and read back what was written through SetUserSetting.
 */
#pragma once
// A send context over plain values: the fixture order, settings in a map,
// org IDs in a map, folders of a scratch directory.
#include <QDir>
#include <QMap>

#include "EDIFACTFixture.h"
#include "exchange/send/SCSenderEDIFACT.h"

struct TFakeEDIFACTState {
  TEDIOrder vOrder = FixtureOrder();
  TEDIBaseData vBase = FixtureBase();
  QString vRegion = QStringLiteral("DE");
  QMap<QString, TEDIOrgIDRecord> vOrgIDs;
  QMap<QString, QString> vSettings;
  QString vUserPath;
  QString vDataPath;
  QByteArray vLoginKey = QByteArrayLiteral("test-login-key-of-this-installation");
  QDateTime vValidTo;
};

class TFakeEDIFACTContext : public TEDIFACTContext {
 public:
  // Keeps a reference, so the state must outlive the context.
  explicit TFakeEDIFACTContext(TFakeEDIFACTState& pState) : vState(pState) {}
  bool ReadOrder(TEDIOrder& pOrder, TEDIBaseData& pBase) override {
    pOrder = vState.vOrder;
    pBase = vState.vBase;
    return true;
  }
  QString CurrentRegion() override { return vState.vRegion; }
  std::optional<TEDIOrgIDRecord> FindOrgID(const QString& pOrgID) override {
    // An unknown ID gives no value at all, where QMap's value() alone would give a default record
    // that looks found.
    if (!vState.vOrgIDs.contains(pOrgID)) return std::nullopt;
    return vState.vOrgIDs.value(pOrgID);
  }
  QDateTime CatalogValidTo() override { return vState.vValidTo; }
  QString Setting(const QString& pKey, const QString& pDefault) override {
    return vState.vSettings.value(pKey, pDefault);
  }
  void SetUserSetting(const QString& pKey, const QString& pValue) override {
    // A later Setting call with this key returns the new value instead of its default.
    vState.vSettings[pKey] = pValue;
  }
  QString UserPath() override { return vState.vUserPath; }
  QString DataPath() override { return vState.vDataPath; }
  QByteArray LoginKey() override { return vState.vLoginKey; }
  QString LString(const QString&, const QString& pDefault) override { return pDefault; }

 private:
  TFakeEDIFACTState& vState;
};
