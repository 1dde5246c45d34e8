/*
 * Builds both shop texts purely from the arguments, with no state kept between calls. The shop
 * file grows line by line from the header fields and then the positions, and free text passes
 * through the percent encoding so that it cannot be taken for a line end or a separator. The
 * upload page goes another way: it checks the URL, puts the DOCTYPE into the XML, and only then
 * HTML-escapes the result into a form that submits itself.
 */
#include "exchange/send/BazaarShop.h"

#include <QUrl>

namespace {

// "%" is in the set itself, so a percent sign already in a text becomes "%25" and cannot be
// mistaken for an escape.
constexpr char16_t kReserved[] = u" !#$%&'()*+,/:;=?@[]";

// Fixed notation with a point and no grouping, whatever the locale: 1234.5 gives "1234.50", which
// the encoding leaves unchanged.
QString TwoDecimals(double pValue) { return QString::number(pValue, 'f', 2); }

}  // namespace

QString ShopFileEncodeText(const QString& pText) {
  QString lResult;
  for (const QChar lChar : pText) {
    const char16_t lCode = lChar.unicode();
    // The width of 2 pads small codes: ";" gives "%3B" and a carriage return "%0D", so a
    // multi-line description stays on one line of the file.
    if (lCode < 0x20 || lCode == 0x7F || QStringView(kReserved).contains(lChar))
      lResult += QStringLiteral("%%1").arg(int(lCode), 2, 16, QLatin1Char('0')).toUpper();
    else
      lResult += lChar;
  }
  return lResult;
}

QString BuildBazaarFileText(const TBazaarFileData& pData) {
  const QString lEnd = QStringLiteral("\r\n");
  QString lText;
  lText += QStringLiteral("Configurator=") +
           ShopFileEncodeText(QStringLiteral("1.0;TQ 55;") + pData.vProgramVersion) + lEnd;
  lText += QStringLiteral("service_name=") + ShopFileEncodeText(pData.vServiceName) + lEnd;
  // The date is not encoded, as its slashes would otherwise turn into "%2F".
  lText += QStringLiteral("Date=") + pData.vToday.toString(QStringLiteral("dd/MM/yyyy")) + lEnd;
  lText += QStringLiteral("Language=") + ShopFileEncodeText(pData.vLanguage) + lEnd;
  lText += QStringLiteral("Currency=") + ShopFileEncodeText(pData.vCurrency) + lEnd;
  for (const TBazaarFilePosition& lPos : pData.vPositions) {
    // A line holding only "%" opens each position.
    lText += QStringLiteral("%") + lEnd;
    lText += QStringLiteral("Prod_Id=") + ShopFileEncodeText(lPos.vProdId) + lEnd;
    if (lPos.vLPrice)
      lText += QStringLiteral("L_Preis1=") + ShopFileEncodeText(TwoDecimals(*lPos.vLPrice)) + lEnd;
    lText += QStringLiteral("Quantity=") + ShopFileEncodeText(QString::number(lPos.vQty)) + lEnd;
    // Tied to the flag and not to the text: a configured article without options still gets an
    // empty SKU line.
    if (lPos.vConfigured) lText += QStringLiteral("SKU=") + ShopFileEncodeText(lPos.vOptions) + lEnd;
    if (!lPos.vDescription.isEmpty())
      lText += QStringLiteral("Beschreibung=") + ShopFileEncodeText(lPos.vDescription) + lEnd;
    lText += QStringLiteral("KMAT=") + (lPos.vConfigured ? QStringLiteral("1") : QStringLiteral("0")) + lEnd;
  }
  return lText + lEnd;
}

QString HTMLEscape(const QString& pText) {
  QString lResult;
  for (const QChar lChar : pText) {
    // One pass over the source, so the "&" of a reference just added is not escaped again.
    switch (lChar.unicode()) {
      case u'&':
        lResult += QStringLiteral("&amp;");
        break;
      case u'<':
        lResult += QStringLiteral("&lt;");
        break;
      case u'>':
        lResult += QStringLiteral("&gt;");
        break;
      case u'"':
        lResult += QStringLiteral("&quot;");
        break;
      case u'\'':
        lResult += QStringLiteral("&#39;");
        break;
      default:
        lResult += lChar;
    }
  }
  return lResult;
}

QByteArray BuildBazaarUploadPage(const QString& pURL, const QByteArray& pXml, const QString& pCaption,
                                 QString* pError) {
  const QUrl lURL(pURL, QUrl::StrictMode);
  // The host is checked apart from validity, because a URL such as "https:/path" parses without
  // one.
  if (!lURL.isValid() || lURL.scheme().toLower() != QLatin1String("https") || lURL.host().isEmpty()) {
    if (pError) *pError = QStringLiteral("upload URL is not an https URL");
    return QByteArray();
  }
  QString lXml = QString::fromUtf8(pXml);
  const qsizetype lCart = lXml.indexOf(QLatin1String("<cart"));
  if (lCart < 0) {
    if (pError) *pError = QStringLiteral("upload document has no cart element");
    return QByteArray();
  }
  // The DOCTYPE has to stand after the XML declaration and before the root element. It is inserted
  // before escaping, so it travels inside the text area with the rest.
  lXml.insert(lCart, QStringLiteral("<!DOCTYPE cart SYSTEM \"cart_V2.dtd\">\r\n"));
  // The browser turns the references in the text area back into characters before posting. Without
  // the escaping, markup in the XML could end the text area early. The button serves browsers that
  // run no script.
  const QStringList lLines = {
      QStringLiteral("<HTML>"),
      QStringLiteral(
          "  <HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></HEAD>"),
      QStringLiteral("  <BODY>"),
      QStringLiteral("    <form name=partslist method=post ENCTYPE=\"MULTIPART/FORM-DATA\" action=\"") +
          HTMLEscape(pURL) + QStringLiteral("\">"),
      QStringLiteral("      <SPAN style=\"visibility=hidden;width:1;height:1\">"),
      QStringLiteral("        <textarea type=hidden name=\"xmlpayload\" cols=120 rows=15>"),
      // The closing tag right after the XML: text before it would be posted too.
      HTMLEscape(lXml) + QStringLiteral("</textarea>"),
      QStringLiteral("      </SPAN>"),
      QStringLiteral("      <NOSCRIPT>"),
      QStringLiteral("        <input type=\"submit\" value=\"") + HTMLEscape(pCaption) +
          QStringLiteral("\">"),
      QStringLiteral("      </NOSCRIPT>"),
      QStringLiteral("    </form>"),
      QStringLiteral("    <script language=\"JAVASCRIPT\">"),
      QStringLiteral("      //autosubmit"),
      QStringLiteral("      document.forms.partslist.submit();"),
      QStringLiteral("    </script>"),
      QStringLiteral("  </BODY>"),
      QStringLiteral("</HTML>"),
  };
  QString lPage;
  for (const QString& lLine : lLines) lPage += lLine + QStringLiteral("\r\n");
  return lPage.toUtf8();
}
