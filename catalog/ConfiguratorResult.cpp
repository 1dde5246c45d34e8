/*
 * Turns the body an online configurator posted into quick-order text in three steps.
 * DecodeConfiguratorPostData finds the encoding and cuts out the XML, ReadConfiguratorResult walks
 * it and builds an article per entry through ReadArticle, and ConfiguratorQuickorderText writes
 * the articles as lines. The steps share no state, and input that does not fit gives an empty
 * result, not an exception.
 */
#include "catalog/ConfiguratorResult.h"

#include <QUrl>
#include <pugixml.hpp>

#include "foundation/log/LogInfo.h"

namespace {

const QLatin1String kXmlDeclaration("<?xml");

QString Text(const pugi::xml_node& pNode) { return QString::fromUtf8(pNode.child_value()).trimmed(); }

// The option codes joined by "+" and their descriptions, one "code:text" a line.
void ReadOptions(const pugi::xml_node& pOptions, QString& pCodes, QString& pDescription) {
  // A code counts even without a description: A01 with the text "Fan" and B02 without text give
  // the codes "A01+B02" and the description "A01:Fan".
  QStringList lCodes, lTexts;
  for (pugi::xml_node lOption = pOptions.first_child(); lOption; lOption = lOption.next_sibling()) {
    const QString lCode = Text(lOption.child("name"));
    const QString lText = Text(lOption.child("text"));
    lCodes << lCode;
    if (!lText.isEmpty()) lTexts << lCode + QLatin1Char(':') + lText;
  }
  pCodes = lCodes.join(QLatin1Char('+'));
  pDescription = lTexts.join(QStringLiteral("\r\n"));
}

TConfiguratorArticle ReadArticle(const pugi::xml_node& pEntry, const TConfiguratorNormalize& pNormalize) {
  TConfiguratorArticle lArticle;
  const QString lNumber = Text(pEntry.child("order-number"));
  bool lOK = false;
  lArticle.Quantity = Text(pEntry.child("quantity")).toInt(&lOK);
  // Only text that does not parse, such as an empty one or "2.5", is replaced; a readable 0 stays
  // 0.
  if (!lOK) {
    TLogInfo::AddLog(
        QStringLiteral("Configurator result: quantity of %1 is no number, 1 taken").arg(lNumber));
    lArticle.Quantity = 1;
  }
  QString lOptions;
  ReadOptions(pEntry.child("options"), lOptions, lArticle.Text);
  tPartNoRec lRec = tPartNoRec::Create(lNumber, lOptions, QStringLiteral("F9"));
  // The first record is needed to inspect the options; the number is then rebuilt with the suffix,
  // so "X100" becomes "X100-Z". The test ignores case, so "x100-z" gets no second suffix.
  if (lRec.OptionsContainZOptions() && !lNumber.endsWith(QLatin1String("-Z"), Qt::CaseInsensitive))
    lRec = tPartNoRec::Create(lNumber + QStringLiteral("-Z"), lOptions, QStringLiteral("F9"));
  if (pNormalize) {
    // Works on a copy, so a refusal leaves the number as built, whatever the normaliser did to its
    // argument.
    tPartNoRec lReadable = lRec;
    if (pNormalize(lReadable)) lRec = lReadable;
  }
  lArticle.PartNo = lRec.GetCompleteNumber();
  return lArticle;
}

}  // namespace

QString DecodeConfiguratorPostData(const QString& pPostData) {
  QString lData;
  // The plain form is tested first, because decoding would turn the plus signs of unencoded XML
  // into blanks.
  if (pPostData.contains(kXmlDeclaration)) {
    TLogInfo::AddLog(QStringLiteral("VEXEL Online: Std Encoding Found"));
    lData = pPostData;
  } else {
    QByteArray lBytes = pPostData.toUtf8();
    // Must come before the percent decoding: "a+b%2Bc" becomes "a b+c", while the reverse order
    // would lose the real plus as well.
    lBytes.replace('+', ' ');
    const QString lDecoded = QUrl::fromPercentEncoding(lBytes);
    if (lDecoded.contains(kXmlDeclaration)) {
      TLogInfo::AddLog(QStringLiteral("VEXEL Online: URL Encoding Found"));
      lData = lDecoded;
    } else {
      TLogInfo::AddLog(QStringLiteral("VEXEL Online: Error Unknown Encoding!"));
      return QString();
    }
  }
  // "<?xml" does not match here because of the question mark, so a declaration in front of an
  // "<xml" element is cut away.
  const qsizetype lStart = lData.indexOf(QLatin1String("<xml"));
  return lStart < 0 ? lData : lData.mid(lStart);
}

QList<TConfiguratorArticle> ReadConfiguratorResult(const QString& pXML,
                                                   const TConfiguratorNormalize& pNormalize) {
  QList<TConfiguratorArticle> lResult;
  // An empty text, which is also what a failed decoding returns, ends here without another log
  // entry.
  if (pXML.trimmed().isEmpty()) return lResult;
  pugi::xml_document lDoc;
  const QByteArray lBytes = pXML.toUtf8();
  if (!lDoc.load_buffer(lBytes.constData(), size_t(lBytes.size()))) {
    TLogInfo::AddLog(QStringLiteral("Configurator result: the XML cannot be read"));
    return lResult;
  }
  const pugi::xml_node lList = lDoc.document_element();
  if (QLatin1String(lList.name()) != QLatin1String("list")) {
    TLogInfo::AddLog(QStringLiteral("Configurator result: the root is not \"list\""));
    return lResult;
  }
  // A null node in pugixml has null children, so an empty list simply yields no positions.
  for (pugi::xml_node lPosition = lList.first_child().first_child(); lPosition;
       lPosition = lPosition.next_sibling()) {
    if (QLatin1String(lPosition.name()) != QLatin1String("position")) continue;
    const auto lChildren = lPosition.children();
    // Indentation does not disturb the count, since pugixml drops whitespace-only text by default.
    if (std::distance(lChildren.begin(), lChildren.end()) != 2) continue;
    const pugi::xml_node lEntries = lPosition.first_child().next_sibling();
    if (QLatin1String(lEntries.name()) != QLatin1String("entries")) continue;
    for (pugi::xml_node lEntry = lEntries.first_child(); lEntry; lEntry = lEntry.next_sibling())
      lResult << ReadArticle(lEntry, pNormalize);
  }
  return lResult;
}

QString ConfiguratorQuickorderText(const QList<TConfiguratorArticle>& pArticles) {
  QString lText;
  for (const TConfiguratorArticle& a : pArticles) {
    QString lDescription = a.Text;
    // The pair is replaced before the single characters, so a CRLF leaves one blank instead of
    // two.
    lDescription.replace(QLatin1String("\r\n"), QLatin1String(" "));
    lDescription.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A tab inside the text would be read as the start of another column.
    lDescription.replace(QLatin1Char('\t'), QLatin1Char(' '));
    lText += a.PartNo + QLatin1Char('\t') + QString::number(a.Quantity) + QLatin1Char('\t') + lDescription +
             QStringLiteral("\r\n");
  }
  return lText;
}
