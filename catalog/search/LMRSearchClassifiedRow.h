#pragma once
// The row of a configured article in the article result: the values of the
// option-key controller's classified record and its base record under the
// result's column names in upper case. A value the records do not have is
// left out, so that its cell stays empty.
#include <QHash>
#include <QString>
#include <QVariant>

class tPartNoPMDRawData;

// pNumber and pBaseNumber: the complete numbers of the configured article
// and of its base; pDataLanguage: the language of the texts.
QHash<QString, QVariant> ClassifiedPartNoRowValues(const tPartNoPMDRawData& pClassified,
                                                   const tPartNoPMDRawData& pBase, const QString& pNumber,
                                                   const QString& pBaseNumber, const QString& pDataLanguage);
