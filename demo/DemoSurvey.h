#pragma once
// The release's web survey: the page Data/KV2501/Survey/page.htm with its
// style sheet. The page keeps its answers outside the two posting forms
// and sends them as one hidden field "survey_result" to "submit_survey"
// or "mail_survey"; a third form posts its hidden "savedformstate" to
// "save_formstate", which the page reads back when it is opened with a
// saved state; links go to "print_survey" and "end_survey". The release
// settings name the page and the mail address and leave the offer off, so
// a plain start of the demo asks nothing.
class TDemoContext;

// Survey/File below the release's data folder, as the settings hold it.
inline constexpr char kDemoSurveyFile[] = "Survey\\page.htm";
inline constexpr char kDemoSurveyMailAddress[] = "umfrage@korvane.example";

bool DemoWriteSurvey(TDemoContext& pCtx);
