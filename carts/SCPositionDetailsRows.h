#pragma once
// The grouped list of an article position's data that the position dialog
// shows: order number synonyms, common data, sales grouping, description,
// raw material data and the technical data, each row with its group, its
// caption and its value.
#include <QString>
#include <vector>

#include "foundation/text/LangStringHook.h"

class TDataViewFormatter;
class TSCPositionArticle;

struct TSCPositionDetailsRow {
  int Group = 1;
  QString Caption;
  QString Value;
};

class TSCPositionDetailsRows {
 public:
  // Nothing owned; without a formatter values stay raw.
  TSCPositionDetailsRows(TDataViewFormatter* pFormatter, TLangStringHookFunc pOnGetLString);

  // pTecDataSource: the name of the technical data's source for the
  // caption of group 6.
  std::vector<TSCPositionDetailsRow> Rows(TSCPositionArticle* pPosition) const;
  // The caption of a group (0 to 6).
  QString GroupCaption(int pGroup, const QString& pTecDataSource) const;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  QString Text(const QString& pKey, const QString& pDefault) const;
  QString Format(const QString& pData, const char* pMask) const;
  void AddRawMaterialRows(TSCPositionArticle* pPosition, std::vector<TSCPositionDetailsRow>& pRows) const;

  TDataViewFormatter* vFormatter;
  TLangStringHookFunc FOnGetLString;
};
