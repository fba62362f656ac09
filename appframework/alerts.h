// Alerts: the modal message boxes of templates 300 to 311 in the three interface languages, with
// two parameters "^0" and "^1" and the program's name in the caption.
#pragma once

#include <string>

#include "platform/ui/alert_sink.h"

// Button ids an alert answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 1;

// The sink alerts are shown through: the window layer's, or a test's. Not owned; null shows
// nothing. Set on the user-interface thread before the first alert.
void SetAlertSink(zr::ui::AlertSink* sink);
zr::ui::AlertSink* CurrentAlertSink();

// The alert of template `alert` in the current interface language, for a program called
// `applicationName`: the caption's "%s" becomes the name; in the text and in each button label
// the first "^0" becomes text0, then the first "^1" of the result becomes text1 (texts UTF-8).
// Throws std::out_of_range for a number that has no template.
zr::ui::AlertContent BuildAlert(int alert, const std::string& applicationName, const std::string& text0,
                                const std::string& text1);

// Shows the alert through the current sink with the application's name (the application
// information object's, Part of the error reports) and answers the button that closed it: 1 OK or
// Yes, 2 Cancel or No. Alert -1 shows nothing and answers 2; a missing template or a failure to
// show sounds the warning beep instead and answers 2.
int ShowAlertDialog(int alert, const std::string& text0 = {}, const std::string& text1 = {});

// The message with every "^0" replaced by t0, then in the result every "^1" by t1, "^2" by t2 and
// "^3" by t3; each pass goes on after the text it inserted.
std::string SubstituteMessageParams(const std::string& message, const std::string& t0, const std::string& t1 = {},
                                    const std::string& t2 = {}, const std::string& t3 = {});

// Routes the client library's alerts to ShowAlertDialog.
void InstallClientAlertHook();
