#pragma once
// The base of the filter frames above an article grid. A filter narrows the
// grid's rows by a condition (GetSQLWherePart); when the user changes it,
// the filter event makes the grid reload. While the frame is being rebuilt
// (fill mode, BeginUpdate … EndUpdate) the filter event is held back, so a
// rebuild never reloads the grid.
#include <QFrame>
#include <functional>

#include "catalog/grid/SQLCondition.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/ValueConversion.h"

class TLMRSettingsController;
class TLMRTreeType;
class tDBBackend;
class tLMRNodeDataPageItem;

using TOnGetCurrentTreeType = std::function<TLMRTreeType*()>;
using TOnGetCurrentNodeData = std::function<tLMRNodeDataPageItem*()>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TfraGridFilter : public QFrame {
  Q_OBJECT

 public:
  explicit TfraGridFilter(QWidget* pParent = nullptr);
  ~TfraGridFilter() override;

  // Keeps the sources (none owned), takes the user's number format and
  // leaves fill mode.
  virtual bool Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
                    TOnGetCurrentTreeType pOnGetCurrentTreeType, TOnGetCurrentNodeData pOnGetCurrentNodeData,
                    TNotifyEvent pOnSetFilter, TLangStringHookFunc pOnGetLString);
  // Drops the filter event, then Clear.
  virtual void DeInit();

  // Nested: the first begin enters fill mode, the matching end leaves it.
  void BeginUpdate();
  void EndUpdate();

  // Stores the language; outside fill mode the choices are rebuilt.
  virtual void SetCurrentDataLanguage(const QString& pValue);
  const QString& CurrentDataLanguage() const { return vCurrentDataLanguage; }
  // Rebuilds the filter's choices for the current node.
  virtual void FillFilter() = 0;
  virtual bool GetFilterActive() const { return false; }
  bool FilterActive() const { return GetFilterActive(); }
  virtual void Clear() {}
  // Clear, then the filter event.
  virtual void ResetFilter();
  // The condition of the filter; empty when it filters nothing.
  virtual TSQLCondition GetSQLWherePart() const { return {}; }
  virtual void Minimize() {}
  virtual void Maximize() {}
  virtual void Reposition() {}

  bool FillMode() const { return vFillMode; }
  TLMRTreeType* CurrentTree() const;
  tLMRNodeDataPageItem* CurrentNode() const;
  void SetOnSetFilter(TNotifyEvent pEvent) { FOnSetFilter = std::move(pEvent); }

 protected:
  virtual void EnterFillMode();
  virtual void LeaveFillMode();
  // The filter event: only when set and outside fill mode.
  void SetFilter();
  // In the interface language unless a language is given.
  QString GetLangText(const QString& pKey, const QString& pDefault,
                      const QString& pLangISO = QString()) const;

  TNotifyEvent FOnSetFilter;
  TLangStringHookFunc FOnGetLString;
  TOnGetCurrentTreeType FOnGetCurrentTreeType;
  TOnGetCurrentNodeData FOnGetCurrentNodeData;
  bool vFillMode = false;
  tDBBackend* vDBBackend = nullptr;
  QString vCurrentDataLanguage;
  TFormatSettings vFormatSettings;
  TLMRSettingsController* vSettingsController = nullptr;
  int vUpdateModeCount = 0;
};
