// The About box: a picture of 391 × 235 pixels filling the client area, the version number at
// its bottom right, and an OK button; without the button, the splash window of a starting
// program.
#pragma once

#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

constexpr int kAboutPictureWidth = 391;
constexpr int kAboutPictureHeight = 235;
constexpr int kAboutPictureId = 222;
constexpr int kAboutVersionId = 1001;

class AboutBox : public wxDialog {
 public:
  // Captioned "About <application>" in the interface language, showing `version`
  // ("8.0.2.1076").
  AboutBox(wxWindow* parent, const std::string& applicationName, const std::string& version);

 protected:
  // The box of the splash window: no caption, no OK button.
  AboutBox(wxWindow* parent, const std::string& applicationName, const std::string& version, long style);

 private:
  void Build(const std::string& applicationName, const std::string& version, bool withOK);
};

// The About box as a splash window while a program starts: the same picture and version number
// without caption and OK button, over the program's windows, left out of the task bar. It is
// never modal and goes by itself: on a click or a key, after its time, or when dismissed (the
// program's main window is up).
class SplashBox : public AboutBox {
 public:
  // Shows a splash box for `shownForMs` milliseconds; the box destroys itself.
  static SplashBox* Show(wxWindow* parent, const std::string& applicationName, const std::string& version,
                         int shownForMs);
  void Dismiss();

 private:
  SplashBox(wxWindow* parent, const std::string& applicationName, const std::string& version);
  wxTimer timer_;
};

// Whether a version text is drawn at four fifths of the GUI font (18 characters or more).
bool VersionTextIsReduced(const std::string& version);
