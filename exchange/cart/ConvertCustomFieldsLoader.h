#pragma once
// Field catalogues: XML files of the catalogue release that list groups of
// fields and, for each field, its target column, type, format and the name
// under which its value is fetched. The cart exports and the article data
// export take their columns from them.
//
// Every value of an entry is the first element of that name below the
// entry's element (depth first, names without case), so a group's own
// elements must precede its nested "groups".
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "foundation/text/LangStringHook.h"

enum TExportColumnDataElemType { etGroup = 0, etItem = 1 };

// One column as an export needs it.
class TExportColumnDataShort {
 public:
  TExportColumnDataShort() = default;
  // The own-format column as the article export takes it.
  TExportColumnDataShort(QString pCaption, QString pFieldName, QString pFieldSource, QString pDataType,
                         QString pFormatMask, QString pName = QString())
      : Caption(std::move(pCaption)),
        Name(std::move(pName)),
        FieldName(std::move(pFieldName)),
        DataType(std::move(pDataType)),
        FormatMask(std::move(pFormatMask)),
        FieldSource(std::move(pFieldSource)) {}
  TExportColumnDataShort(const TExportColumnDataShort&) = default;
  TExportColumnDataShort& operator=(const TExportColumnDataShort&) = default;
  virtual ~TExportColumnDataShort() = default;

  QString Caption;
  QString Name;
  QString FieldName;
  QString DataType;
  QString FormatMask;
  QString FieldSource;
};

// One entry of a catalogue: a group or a field.
class TExportColumnData : public TExportColumnDataShort {
 public:
  TExportColumnDataElemType ElemType = etItem;
  // The enclosing group's name, empty at top level.
  QString Parent;
  qint32 SortOrder = 0;
  bool DefaultExpanded = false;
  bool DefaultChecked = false;
  bool Editable = true;
};

using TExportColumnDataList = std::vector<std::unique_ptr<TExportColumnData>>;

class TConvertCustomFieldsLoader {
 public:
  // Catalogues nest their groups; deeper ones are refused as damaged.
  static constexpr int kMaxDepth = 64;
  // Catalogues are small files; a larger one is refused unread.
  static constexpr qint64 kMaxFileSize = 16ll * 1024 * 1024;

  // Reads the catalogue pFileName (found without regard to case); false,
  // with a log line, when it is missing, unreadable, damaged or names a
  // field twice. The lists are then empty.
  bool Init(const QString& pFileName);
  // The same over the catalogue's bytes.
  bool InitFromData(const QByteArray& pData);

  // Groups before their subgroups, then the fields, in document order.
  const TExportColumnDataList& ExportFields() const { return vExportFields; }
  const QString& TableName() const { return vTableName; }
  const QString& LastError() const { return vLastError; }

  TLangStringHookFunc OnGetLString;

  // "T"/"Y" true, "F"/"N" false by the first letter in any case; else pDefault.
  static bool TextToBool(const QString& pText, bool pDefault);

 private:
  bool Fail(const QString& pText);
  void LoadGroups(pugi::xml_node pGroups, const QString& pParent);

  TExportColumnDataList vExportFields;
  QString vTableName;
  QString vLastError;
};
