/*
 * Writes the survey's HTML page and its style sheet into the release's Survey folder, both from
 * string constants held here. The page's script gathers the answers by field name, packs them into
 * a hidden field just before a form is posted, and can fill the fields again from a saved state.
 * The page loads the style sheet by a relative name, so the two files have to land in the same
 * folder.
 */
#include "demo/DemoSurvey.h"

#include <QString>

#include "demo/DemoLayout.h"

namespace {

// The raw string needs a delimiter of its own, because the print link holds a bracket followed by
// a quote, which would end a plain raw string. On sending, the answers become JSON, then UTF-8
// bytes, then Base64: btoa() fails on characters above U+00FF, so the detour through
// encodeURIComponent() and unescape() must stay. On loading, a saved state that can't be decoded
// is ignored and the form stays blank.
const char* const kPage = R"html(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="windows-1252">
<title>TQ 55 Umfrage</title>
<link rel="stylesheet" href="style.css">
<script>
function answers() {
  var result = {};
  document.querySelectorAll('#questions input:checked, #questions textarea').forEach(function (field) {
    result[field.name] = field.value;
  });
  return result;
}
function restore(state) {
  Object.keys(state).forEach(function (name) {
    document.querySelectorAll('#questions [name="' + name + '"]').forEach(function (field) {
      if (field.type === 'radio') field.checked = field.value === state[name];
      else field.value = state[name];
    });
  });
}
window.addEventListener('DOMContentLoaded', function () {
  var saved = document.getElementById('savedformstate').value;
  if (saved) {
    try { restore(JSON.parse(decodeURIComponent(saved.replace(/\+/g, ' ')))); } catch (e) {}
  }
  document.getElementById('resultform').addEventListener('submit', function () {
    var text = JSON.stringify(answers());
    document.getElementById('survey_result').value = btoa(unescape(encodeURIComponent(text)));
  });
  document.getElementById('saveform').addEventListener('submit', function () {
    document.getElementById('savedformstate').value = JSON.stringify(answers());
  });
});
</script>
</head>
<body>
<div class="header"><h1>TQ 55 Umfrage</h1><p>TQ 55 survey</p></div>
<div class="content">
<p class="intro">Sehr geehrter Anwender, mit dieser Umfrage ermittelt Korvane den weiteren Bedarf an einer
Offline-Katalog-Lösung auf DVD. Die Beantwortung dauert etwa zwei Minuten.<br>
<span class="en">Dear user, with this survey Korvane finds out whether an offline catalogue on DVD is still
needed. Answering takes about two minutes.</span></p>
<div id="questions">
<fieldset>
<legend>1. Wie oft arbeiten Sie mit dem TQ 55? <span class="en">How often do you use TQ 55?</span></legend>
<label><input type="radio" name="frequency" value="daily"> täglich <span class="en">daily</span></label>
<label><input type="radio" name="frequency" value="weekly"> wöchentlich <span class="en">weekly</span></label>
<label><input type="radio" name="frequency" value="rarely"> seltener <span class="en">less often</span></label>
</fieldset>
<fieldset>
<legend>2. Benötigen Sie den Katalog weiterhin auf DVD? <span class="en">Do you still need the catalogue on
DVD?</span></legend>
<label><input type="radio" name="dvd" value="yes"> ja <span class="en">yes</span></label>
<label><input type="radio" name="dvd" value="no"> nein, Download genügt <span class="en">no, a download
will do</span></label>
</fieldset>
<fieldset>
<legend>3. Anmerkungen <span class="en">Remarks</span></legend>
<textarea name="remarks" rows="4" cols="60"></textarea>
</fieldset>
</div>
<form id="resultform" method="post" action="submit_survey">
<input type="hidden" id="survey_result" name="survey_result" value="">
<button type="submit" id="btSubmit">Absenden <span class="en">Send</span></button>
<button type="submit" id="btMail" formaction="mail_survey">Per E-Mail senden <span class="en">Send by
mail</span></button>
</form>
<form id="saveform" method="post" action="save_formstate">
<input type="hidden" id="savedformstate" name="savedformstate" value="">
<button type="submit" id="btSave">Zwischenspeichern <span class="en">Save for later</span></button>
</form>
<p class="links"><a id="lnPrint" href="print_survey" onclick="window.print()">Drucken <span class="en">Print</span></a>
<a id="lnEnd" href="end_survey">Beenden <span class="en">Close</span></a></p>
</div>
</body>
</html>
)html";

// Plain ASCII throughout, so the bytes can be written without a conversion. A character beyond
// ASCII would need the same treatment as the page.
const char* const kStyle =
    R"css(body { margin: 0; font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; color: #222; }
.header { background: #1f3a5f; color: #fff; padding: 10px 16px; }
.header h1 { margin: 0; font-size: 16pt; }
.header p { margin: 2px 0 0 0; font-size: 9pt; color: #c8d4e3; }
.content { padding: 8px 16px; }
.en { color: #777; font-size: 8.5pt; }
fieldset { border: 1px solid #d0d7e0; margin: 8px 0; padding: 6px 10px; }
legend { font-weight: bold; }
label { display: block; margin: 2px 0; }
form { display: inline-block; margin: 8px 8px 0 0; }
button { font-family: inherit; font-size: 9pt; padding: 3px 10px; }
.links a { margin-right: 16px; }
)css";

}  // namespace

// Writes the page first and the style sheet second. If the page fails, && skips the style sheet
// and the result is false; a page already written stays when the style sheet fails.
bool DemoWriteSurvey(TDemoContext& pCtx) {
  const QString tFolder = pCtx.layout.release(QStringLiteral("Survey"));
  // The literal is UTF-8 but the page declares windows-1252, so the text is decoded first and then
  // passed through DemoAnsi. Without that step an umlaut would reach the browser as two wrong
  // characters.
  return pCtx.writeFile(tFolder + QStringLiteral("/page.htm"), DemoAnsi(QString::fromUtf8(kPage))) &&
         pCtx.writeFile(tFolder + QStringLiteral("/style.css"), QByteArray(kStyle));
}
