#pragma once
// Hands one mail to the mail program of the user's desktop, through one of
// three channels that keep the system's names: "MAPI" is the desktop's mail
// client reached through xdg-email, "Outlook 2003" is never available here,
// and "mailto" hands a mailto: link to the desktop's handler of that scheme.
// The mail client shows the mail; nothing is sent without the user.
//
// Programs start from argument lists, never through a shell. How they are
// found and started, and how a link is opened, is a launcher the caller may
// exchange, so that tests see what would go out without a mail client.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

struct TMailLauncher {
  // The program's path on PATH; empty when there is none.
  std::function<QString(const QString& pName)> FindProgram;
  // Runs the program; true when it reported success.
  std::function<bool(const QString& pProgram, const QStringList& pArguments)> RunProgram;
  // Hands the URL to the desktop's handler of its scheme; true when started.
  std::function<bool(const QUrl& pURL)> OpenURL;
};

// Programs from PATH; a program runs while events are processed and counts
// as successful with exit code 0, or once it still runs after
// kMailProgramWaitMs (a mail client that stays open in front of the user);
// links go to "xdg-open".
TMailLauncher DefaultMailLauncher();
inline constexpr int kMailProgramWaitMs = 15000;

// The desktop's mail tool the MAPI channel runs.
inline constexpr char kXdgEmail[] = "xdg-email";

class TMailSender {
 public:
  // pHWND: the window that owns any dialog of the mail client (0: none).
  TMailSender();
  explicit TMailSender(quintptr pHWND);
  virtual ~TMailSender() = default;
  TMailSender(const TMailSender&) = delete;
  TMailSender& operator=(const TMailSender&) = delete;

  // Empty texts are not given. True when the mail was handed over.
  virtual bool Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                    const QString& pBody, const QString& pCC, const QString& pBCC) = 0;

  // Adds the pair "name=value", or replaces the value of that name.
  void AddSetting(const QString& pName, const QString& pValue);
  const QStringList& Settings() const { return vSettings; }

  void SetLauncher(TMailLauncher pLauncher) { vLauncher = std::move(pLauncher); }
  const TMailLauncher& Launcher() const { return vLauncher; }

  quintptr vHWND = 0;

 protected:
  TMailLauncher vLauncher;
  QStringList vSettings;
};

// The desktop's mail client through xdg-email: recipient, subject, body and
// attachment; copies are not passed on this channel.
class TMailSenderMAPI : public TMailSender {
 public:
  using TMailSender::TMailSender;
  // xdg-email is on PATH.
  static bool ConnectionFound(const TMailLauncher& pLauncher = DefaultMailLauncher());
  bool Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment, const QString& pBody,
            const QString& pCC, const QString& pBCC) override;
};

// Outlook does not exist on this platform: never available, never sends.
class TMailSenderOutlook2003 : public TMailSender {
 public:
  using TMailSender::TMailSender;
  static bool ConnectionFound(const TMailLauncher& pLauncher = DefaultMailLauncher());
  bool Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment, const QString& pBody,
            const QString& pCC, const QString& pBCC) override;
};

// A mailto: link (MailToLink) opened by the desktop.
class TMailSenderMailTO : public TMailSender {
 public:
  using TMailSender::TMailSender;
  // Always.
  static bool ConnectionFound(const TMailLauncher& pLauncher = DefaultMailLauncher());
  bool Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment, const QString& pBody,
            const QString& pCC, const QString& pBCC) override;
};

// The arguments of xdg-email for one mail (UTF-8 texts, options only, so
// that no value is taken for an option).
QStringList MAPIMailArguments(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                              const QString& pBody);

// "mailto:" and the address, then "?" and the given parts in the order
// Subject, CC, BCC, Body, Attach (the attachment between double quotes),
// joined by "&". Every value is percent-encoded as UTF-8 (RFC 6068), so
// "&", "#", "?" or "%" in a value neither cut nor change it; line breaks of
// the body become CR LF.
QString MailToLink(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                   const QString& pBody, const QString& pCC, const QString& pBCC);

enum TMailChannel { mcMAPI, mcOutlook2003, mcMailTO };
// MAPI when found, else Outlook when found, else mailto.
TMailChannel ChooseMailChannel(bool pMAPIFound, bool pOutlookFound);
// A sender of the channel ChooseMailChannel gives on this machine, with the
// owner window and the launcher.
std::unique_ptr<TMailSender> CreateMailSender(quintptr pHWND,
                                              const TMailLauncher& pLauncher = DefaultMailLauncher());
