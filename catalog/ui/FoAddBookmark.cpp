/*
 * Asks for the name of a new bookmark and keeps OK disabled while the name is empty. The text
 * field's change signal switches OK during typing, and showEvent sets it for the text present on
 * opening. The caller reads the name from txtBookmarkName.
 */
#include "catalog/ui/FoAddBookmark.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/ui/BookmarkDialogTools.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FormTools.h"

TFoAddBookmark::TFoAddBookmark(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoAddBookmark"));
  SetWhiteBackground(this);
  resize(360, 110);
  lblBookmarkName = new QLabel(this);
  lblBookmarkName->setObjectName(QStringLiteral("lblBookmarkName"));
  txtBookmarkName = new QLineEdit(this);
  txtBookmarkName->setObjectName(QStringLiteral("txtBookmarkName"));
  lblBookmarkName->setBuddy(txtBookmarkName);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(lblBookmarkName);
  lLayout->addWidget(txtBookmarkName);
  lLayout->addStretch();
  const TBookmarkDialogButtons lButtons = AddBookmarkDialogButtons(this, lLayout);
  btnOk = lButtons.vOk;
  btnCancel = lButtons.vCancel;
  btnHelp = lButtons.vHelp;
  connect(btnHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  connect(txtBookmarkName, &QLineEdit::textChanged, this,
          [this](const QString& pText) { btnOk->setEnabled(!pText.isEmpty()); });
  // No language hook can be set yet, so a caller that sets one calls SetLangstrings again
  // afterwards.
  SetLangstrings();
}

void TFoAddBookmark::SetLangstrings() {
  setWindowTitle(HookText(FOnGetLString, QStringLiteral("IDADDBOOKMARK_DIALOGCAPTION"),
                          QStringLiteral("Bookmark hinzufügen")));
  lblBookmarkName->setText(
      HookText(FOnGetLString, QStringLiteral("IDADDBOOKMARK_NAME"), QStringLiteral("Name")) +
      QLatin1Char(':'));
  SetBookmarkButtonTexts(FOnGetLString, btnOk, btnCancel);
}

void TFoAddBookmark::showEvent(QShowEvent* pEvent) {
  // textChanged fires only on a change, so a field still empty on opening would otherwise leave OK
  // as it was built.
  btnOk->setEnabled(!txtBookmarkName->text().isEmpty());
  CentreOnScreen(this);
  QDialog::showEvent(pEvent);
  // A disabled button takes no focus in Qt, so this works only when a name is already filled in.
  btnOk->setFocus();
}
