/*
 * Decides whether a survey is offered, has it run, and turns what its page sends back into
 * commands, submit data and saved pages. ShowSurvey reads the settings anew on each call, gets the
 * page shown through callbacks and records the outcome, which SurveyIsDue weighs at the next
 * automatic start. The functions after it keep no state: a URL becomes a command, and posted bytes
 * become raw text, from which come either the result to submit or a filled copy of the page.
 */
#include "shell/WebSurvey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/FileNameResolver.h"

namespace {

const QString kAutoShow = QStringLiteral("Survey/AutoShow");
const QString kEndDate = QStringLiteral("Survey/EndDate");
const QString kFile = QStringLiteral("Survey/File");
const QString kMailAddress = QStringLiteral("Survey/MailAddress");
const QString kShownAt = QStringLiteral("AutoSurvey/ShownAt");
const QString kDone = QStringLiteral("AutoSurvey/Done");

void LogSurvey(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Survey\t") + pText); }

// Text for an attribute value in double quotes, in any character set the
// page may declare: markup characters and everything beyond ASCII become
// character references.
QString AttributeText(const QString& pText) {
  QString lOut;
  lOut.reserve(pText.size());
  for (const QChar lChar : pText) {
    switch (lChar.unicode()) {
      case '&':
        lOut += QStringLiteral("&amp;");
        break;
      case '"':
        lOut += QStringLiteral("&quot;");
        break;
      case '\'':
        lOut += QStringLiteral("&#39;");
        break;
      case '<':
        lOut += QStringLiteral("&lt;");
        break;
      case '>':
        lOut += QStringLiteral("&gt;");
        break;
      default:
        // "é" becomes the reference to 233, so the result is pure ASCII and FillSavedFormState can
        // turn it into Latin-1 bytes without loss.
        if (lChar.unicode() < 0x80)
          lOut += lChar;
        else
          lOut += QStringLiteral("&#%1;").arg(lChar.unicode());
    }
  }
  return lOut;
}

struct TAttribute {
  QString vName;         // lower case
  QString vValue;        // empty also for an attribute without "="
  qsizetype vStart = 0;  // the whole attribute within the tag
  qsizetype vLength = 0;
};

QList<TAttribute> TagAttributes(const QString& pTag) {
  // Group 1 is the name; groups 2 to 4 are the value in double quotes, in single quotes or bare.
  static const QRegularExpression kAttribute(
      QStringLiteral(R"re(([^\s"'<>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re"));
  QList<TAttribute> lList;
  // After "<input".
  auto lIt = kAttribute.globalMatch(pTag, 6);
  while (lIt.hasNext()) {
    const QRegularExpressionMatch lMatch = lIt.next();
    TAttribute lAttribute;
    lAttribute.vName = lMatch.captured(1).toLower();
    // At most one of the three groups takes part in a match and the others are empty, so joining
    // them gives the value whichever quoting was used.
    lAttribute.vValue = lMatch.captured(2) + lMatch.captured(3) + lMatch.captured(4);
    // Counted from the start of the tag, not from the search offset 6, so FillSavedFormState can
    // cut the tag with it directly.
    lAttribute.vStart = lMatch.capturedStart(0);
    lAttribute.vLength = lMatch.capturedLength(0);
    lList << lAttribute;
  }
  return lList;
}

// The first of several equal names wins. The name must be passed in lower case, and the pointer
// lives only as long as the list.
const TAttribute* FindAttribute(const QList<TAttribute>& pList, const char* pName) {
  for (const TAttribute& lAttribute : pList)
    if (lAttribute.vName == QLatin1String(pName)) return &lAttribute;
  return nullptr;
}

}  // namespace

// ---- the offer ------------------------------------------------------------------

TSurveySettings TSurveySettings::Read(TLMRSettingsController& pSettings) {
  TSurveySettings lSettings;
  lSettings.vAutoShow = pSettings.GetValue(kAutoShow, QStringLiteral("0"));
  lSettings.vEndDate = pSettings.GetValue(kEndDate, QStringLiteral("0"));
  lSettings.vFile = pSettings.GetValue(kFile, QString());
  lSettings.vMailAddress = pSettings.GetValue(kMailAddress, QString());
  lSettings.vShownAt = pSettings.GetValue(kShownAt, QString());
  lSettings.vDone = pSettings.GetValue(kDone, QStringLiteral("0"));
  return lSettings;
}

// 5 March 2024 gives 20240305, so comparing two numbers puts the dates in order.
int SurveyDateNumber(const QDate& pDate) { return pDate.year() * 10000 + pDate.month() * 100 + pDate.day(); }

// Undoes SurveyDateNumber: 20240305 splits into 2024, 3 and 5. Empty text, "0", other non-numbers
// and impossible days such as 20240231 all give an invalid date, which callers must test for.
QDate SurveyDateFromText(const QString& pText) {
  bool lOK = false;
  const int lNumber = pText.trimmed().toInt(&lOK);
  if (!lOK || lNumber <= 0) return QDate();
  return QDate(lNumber / 10000, lNumber / 100 % 100, lNumber % 100);
}

bool SurveyIsDue(const TSurveySettings& pSettings, const QDate& pToday) {
  const int lToday = SurveyDateNumber(pToday);
  const QDate lShownAt = SurveyDateFromText(pSettings.vShownAt);
  QDate lEndDate = SurveyDateFromText(pSettings.vEndDate);
  // Without a readable end date today stands in, so the last comparison below holds and the survey
  // has no end. A given end date still counts as a due day itself.
  if (!lEndDate.isValid()) lEndDate = pToday;
  return pSettings.vAutoShow == QLatin1String("1") && pSettings.vDone != QLatin1String("1") &&
         (!lShownAt.isValid() || lToday - SurveyDateNumber(lShownAt) >= 7) &&
         lToday <= SurveyDateNumber(lEndDate);
}

TWebSurveyOffer::TWebSurveyOffer(TLMRSettingsController* pSettings, const QString& pDataPath,
                                 const QString& pTargetURL)
    : vSettings(pSettings), vDataPath(pDataPath), vTargetURL(pTargetURL) {}

QString TWebSurveyOffer::SurveyPage(const TSurveySettings& pSettings) const {
  if (pSettings.vFile.isEmpty() || vDataPath.isEmpty()) return QString();
  const QString lPage = ResolveFileNoCase(vDataPath, pSettings.vFile);
  // An empty answer is how ShowSurvey learns that there is no page; a folder of that name does not
  // count.
  return QFileInfo(lPage).isFile() ? lPage : QString();
}

void TWebSurveyOffer::WriteShownAt(const QDate& pToday) {
  vSettings->SetValue(kShownAt, QString::number(SurveyDateNumber(pToday)), shcUserdata);
}

void TWebSurveyOffer::ShowSurvey(bool pAutoStart, const QDate& pToday, const TSurveyOfferUI& pUI) {
  if (!vSettings) return;
  const TSurveySettings lSettings = TSurveySettings::Read(*vSettings);
  // Only an automatic start is held back by the settings and asks first; otherwise the survey runs
  // even when Done is already "1".
  if (pAutoStart) {
    if (!SurveyIsDue(lSettings, pToday)) return;
    // A missing question callback counts as a refusal. The refusal is dated, so SurveyIsDue can
    // hold back the next offer.
    if (!pUI.AskForSurvey || !pUI.AskForSurvey()) {
      LogSurvey(QStringLiteral("declined"));
      WriteShownAt(pToday);
      return;
    }
  }
  const QString lPage = SurveyPage(lSettings);
  // Leaving here writes neither ShownAt nor Done, so a due survey stays due.
  if (vTargetURL.isEmpty() || lPage.isEmpty() || !pUI.RunSurvey) {
    LogSurvey(QStringLiteral("skipped\tno target or page"));
    return;
  }
  // Starts as false, so a run that reports nothing counts as not sent.
  bool lSent = false;
  pUI.RunSurvey(lPage, vTargetURL, lSettings.vMailAddress, lSent);
  LogSurvey(lSent ? QStringLiteral("sent") : QStringLiteral("not sent"));
  if (lSent) {
    // Done ends the automatic offers, while an unsent survey only gets a new ShownAt and can come
    // up again.
    vSettings->SetValue(kDone, QStringLiteral("1"), shcUserdata);
    if (pUI.ShowSurveyDone) pUI.ShowSurveyDone();
  } else {
    WriteShownAt(pToday);
  }
}

// ---- the page's commands --------------------------------------------------------

TSurveyCommand SurveyCommandFromURL(const QString& pURL) {
  // Without "?" or "#" the index is -1, and left then keeps the whole text. The cut comes before
  // decoding, so an encoded "?" stays part of the path.
  QString lPath = pURL.left(pURL.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
  lPath = QUrl::fromPercentEncoding(lPath.toUtf8());
  const qsizetype lSeparator =
      std::max(lPath.lastIndexOf(QLatin1Char('/')), lPath.lastIndexOf(QLatin1Char('\\')));
  // "page/End%5FSurvey?x=1" is cut to "page/End%5FSurvey", decoded to "page/End_Survey" and ends
  // as "end_survey". With no separator the index -1 plus 1 takes the text from its start.
  const QString lCommand = lPath.mid(lSeparator + 1).toLower();
  if (lCommand == QLatin1String("end_survey")) return scEndSurvey;
  if (lCommand == QLatin1String("mail_survey")) return scMailSurvey;
  if (lCommand == QLatin1String("print_survey")) return scPrintSurvey;
  if (lCommand == QLatin1String("submit_survey")) return scSubmitSurvey;
  if (lCommand == QLatin1String("save_formstate")) return scSaveFormState;
  return scNone;
}

QString SurveyRawText(const QByteArray& pPostData) {
  QString lText = Codepage::DecodeWindows1252(pPostData);
  const QString lPrefix = QStringLiteral("survey_result=");
  // Removed only at the very start; the same words further on belong to the answers. Percent
  // escapes are not decoded here.
  if (lText.startsWith(lPrefix)) lText.remove(0, lPrefix.size());
  return lText;
}

QString SurveyResultText(const QString& pRawText) {
  QString lResult = pRawText;
  // "a/b+c" becomes "a_b-c" before the prefix is added; the caller's raw text is unchanged.
  lResult.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('+'), QLatin1Char('-'));
  return QStringLiteral("TQ55_Survey_") + lResult;
}

QByteArray SurveySubmitData(const QString& pResult) {
  return Codepage::EncodeWindows1252(QStringLiteral("resource=") + pResult +
                                     QStringLiteral("&interfaceuserid=TQ55"));
}

// ---- the form state -------------------------------------------------------------

QByteArray FillSavedFormState(const QByteArray& pPage, const QString& pRawText) {
  static const QRegularExpression kInput(QStringLiteral(R"(<input\b[^>]*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
  QString lState = pRawText;
  const QString lMarker = QStringLiteral("savedformstate=");
  // Only the first marker goes, wherever it stands: "a=1&savedformstate=x" becomes "a=1&x".
  const qsizetype lAt = lState.indexOf(lMarker);
  if (lAt >= 0) lState.remove(lAt, lMarker.size());
  const QString lValue = QStringLiteral("value=\"") + AttributeText(lState) + QLatin1Char('"');

  // Latin-1 keeps every byte of the page as it is.
  const QString lPage = QString::fromLatin1(pPage);
  QString lOut;
  qsizetype lDone = 0;
  auto lIt = kInput.globalMatch(lPage);
  while (lIt.hasNext()) {
    const QRegularExpressionMatch lMatch = lIt.next();
    const QString lTag = lMatch.captured(0);
    const QList<TAttribute> lAttributes = TagAttributes(lTag);
    const TAttribute* lType = FindAttribute(lAttributes, "type");
    const TAttribute* lId = FindAttribute(lAttributes, "id");
    const TAttribute* lName = FindAttribute(lAttributes, "name");
    const TAttribute* lOld = FindAttribute(lAttributes, "value");
    // Fills a field only if it is hidden, has this exact id and name, and carries an empty value
    // attribute. A field that already holds a state is therefore left alone.
    if (!lType || lType->vValue.compare(QLatin1String("hidden"), Qt::CaseInsensitive) != 0 || !lId ||
        lId->vValue != QLatin1String("savedformstate") || !lName ||
        lName->vValue != QLatin1String("savedformstate") || !lOld || !lOld->vValue.isEmpty())
      continue;
    // lDone moves only past replaced tags, so tags skipped above are copied here or after the loop
    // as part of the page text.
    lOut += lPage.mid(lDone, lMatch.capturedStart(0) - lDone);
    // Swaps the whole old attribute, name and quotes included, because lValue brings its own.
    lOut += lTag.left(lOld->vStart) + lValue + lTag.mid(lOld->vStart + lOld->vLength);
    lDone = lMatch.capturedEnd(0);
  }
  // When no field matched, this copies the entire page and the bytes come back unchanged.
  lOut += lPage.mid(lDone);
  return lOut.toLatin1();
}

bool SaveSurveyFormState(const QString& pPageFile, const QString& pRawText, const QString& pTargetFile) {
  QFile lPage(pPageFile);
  if (!lPage.open(QIODevice::ReadOnly)) {
    LogSurvey(QStringLiteral("form state\tpage not read\t") + pPageFile);
    return false;
  }
  const QByteArray lFilled = FillSavedFormState(lPage.readAll(), pRawText);
  // The page is read and closed before the target is opened, so both paths may name the same file.
  lPage.close();

  QSaveFile lTarget(pTargetFile);
  // QSaveFile replaces the target only on commit, so a failed or short write leaves an earlier
  // saved page intact. The target folder must already exist.
  if (!lTarget.open(QIODevice::WriteOnly) || lTarget.write(lFilled) != lFilled.size() || !lTarget.commit()) {
    LogSurvey(QStringLiteral("form state\tnot written\t") + pTargetFile + QLatin1Char('\t') +
              lTarget.errorString());
    return false;
  }

  // The page's style sheets, pictures and scripts go beside the saved page once.
  const QFileInfo lPageInfo(pPageFile);
  const QDir lTargetDir = QFileInfo(pTargetFile).absoluteDir();
  const QFileInfoList lFiles =
      lPageInfo.absoluteDir().entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& lFile : lFiles) {
    // The page itself is left out, or its unfilled original would land beside the saved one
    // whenever their names differ.
    if (lFile.fileName().startsWith(QLatin1Char('.')) ||
        lFile.canonicalFilePath() == lPageInfo.canonicalFilePath())
      continue;
    const QString lCopy = lTargetDir.filePath(lFile.fileName());
    // Files already there are kept, even if their content differs; this also protects the page
    // just written.
    if (QFileInfo::exists(lCopy)) continue;
    // A failed copy is only logged, since the state itself is already saved and the answer stays
    // true.
    if (!QFile::copy(lFile.absoluteFilePath(), lCopy))
      LogSurvey(QStringLiteral("form state\tnot copied\t") + lFile.fileName());
  }
  LogSurvey(QStringLiteral("form state saved\t") + pTargetFile);
  return true;
}
