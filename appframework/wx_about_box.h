// The About box: a picture of 391 × 235 pixels filling the client area, the version number at
// its bottom right, and an OK button.
#pragma once

#include <string>

#include <wx/dialog.h>

constexpr int kAboutPictureWidth = 391;
constexpr int kAboutPictureHeight = 235;
constexpr int kAboutPictureId = 222;
constexpr int kAboutVersionId = 1001;

class AboutBox : public wxDialog {
 public:
  // Captioned "About <application>" in the interface language, showing `version`
  // ("8.0.2.1076").
  AboutBox(wxWindow* parent, const std::string& applicationName, const std::string& version);
};

// Whether a version text is drawn at four fifths of the GUI font (18 characters or more).
bool VersionTextIsReduced(const std::string& version);
