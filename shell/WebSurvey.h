#pragma once
// The web survey without its window: when the survey is due and what the
// offer writes into the user's settings, the commands a survey page ends
// with, the result text of the posted form, and saving the page's form
// state. The window (shell/ui/FoWebSurvey) runs the page and calls these.
//
// Settings: the release switches the survey on ("Survey/AutoShow" "1"),
// names its page below the data folder ("Survey/File"), its last day
// ("Survey/EndDate", yyyymmdd; 0 or no date means today) and the address
// mailed results go to ("Survey/MailAddress"); the user's settings keep
// the day of the last offer ("AutoSurvey/ShownAt", yyyymmdd) and whether
// the survey was sent ("AutoSurvey/Done" "1").
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

class TLMRSettingsController;

// ---- the offer ------------------------------------------------------------------

struct TSurveySettings {
  QString vAutoShow;
  QString vEndDate;
  QString vFile;
  QString vMailAddress;
  QString vShownAt;
  QString vDone;

  // Read with the defaults "0", "0", none, none, none, "0".
  static TSurveySettings Read(TLMRSettingsController& pSettings);
};

// The day as the number yyyymmdd.
int SurveyDateNumber(const QDate& pDate);
// A yyyymmdd number as a day; an invalid date for anything else.
QDate SurveyDateFromText(const QString& pText);

// Switched on, not sent, today not after the last day, and never offered
// or today's yyyymmdd number at least 7 above that of the last offer. The
// plain difference of the two numbers is meant: within a month it counts
// days, across a month's end it is always 7 or more.
bool SurveyIsDue(const TSurveySettings& pSettings, const QDate& pToday);

// What the offer needs from the windows.
struct TSurveyOfferUI {
  // The question; true for Yes.
  std::function<bool()> AskForSurvey;
  // Runs the survey page modally; pSent tells whether the result went out.
  std::function<void(const QString& pPage, const QString& pTarget, const QString& pMailAddress, bool& pSent)>
      RunSurvey;
  // The thanks after a sent survey.
  std::function<void()> ShowSurveyDone;
};

// Offers and runs the survey of the release (the catalogue window's
// ShowSurvey). With pAutoStart only a due survey is offered, after asking;
// without it the survey runs at once. A declined offer and a survey closed
// unsent write today as ShownAt, a sent one Done; a missing target, page
// setting or page file skips the survey and writes nothing.
class TWebSurveyOffer {
 public:
  TWebSurveyOffer(TLMRSettingsController* pSettings, const QString& pDataPath, const QString& pTargetURL);

  void ShowSurvey(bool pAutoStart, const QDate& pToday, const TSurveyOfferUI& pUI);

  // The page file Survey/File names below the data folder ("\" separates,
  // letter case is ignored); empty when there is none or the name would
  // leave the data folder.
  QString SurveyPage(const TSurveySettings& pSettings) const;

 private:
  void WriteShownAt(const QDate& pToday);

  TLMRSettingsController* vSettings;
  QString vDataPath;
  QString vTargetURL;
};

// ---- the page's commands --------------------------------------------------------

enum TSurveyCommand { scNone, scEndSurvey, scMailSurvey, scPrintSurvey, scSubmitSurvey, scSaveFormState };

// The last segment of the address's path ("\" separates too), without
// regard to case: "end_survey", "mail_survey", "print_survey",
// "submit_survey", "save_formstate"; scNone for any other.
TSurveyCommand SurveyCommandFromURL(const QString& pURL);

// The posted bytes read as Windows-1252 characters, a leading
// "survey_result=" removed.
QString SurveyRawText(const QByteArray& pPostData);
// "TQ55_Survey_" and the raw text with "/" as "_" and "+" as "-".
QString SurveyResultText(const QString& pRawText);
// The form the result is posted with: "resource=", the result,
// "&interfaceuserid=TQ55" (Windows-1252).
QByteArray SurveySubmitData(const QString& pResult);

// ---- the form state -------------------------------------------------------------

// The page with the form state in every hidden input whose id and name are
// "savedformstate" and whose value is empty; the first "savedformstate="
// of the raw text is dropped and the rest HTML-escaped. The page's bytes
// are kept as they are.
QByteArray FillSavedFormState(const QByteArray& pPage, const QString& pRawText);

// Writes the filled page to pTargetFile (whole) and copies every other
// plain file of the page's folder whose name does not begin with "." into
// the target's folder, where files that exist are kept. True when the page
// was written; failed copies are logged.
bool SaveSurveyFormState(const QString& pPageFile, const QString& pRawText, const QString& pTargetFile);
