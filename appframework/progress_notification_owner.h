// What a progress dialog and the runner of a long engine operation ask of the progress object
// that counts the engine's reports: texts, threshold, the user's cancel and the dialog's end.
#pragma once

#include <string>

#include "idl/translation_io.idl.h"

class wxWindow;

class ProgressNotificationWndOwner {
 public:
  virtual ~ProgressNotificationWndOwner() = default;
  // The window that parents the dialog; none: the dialog never shows.
  virtual wxWindow* GetParentWindow() = 0;
  virtual int GetShowThreshold() = 0;
  // Caption and printf format with one %d, UTF-8 in the interface language.
  virtual std::string GetTitle() = 0;
  virtual std::string GetMessage() = 0;
  virtual bool IsCancelled() = 0;
  // Records the cancel request and withdraws the window request.
  virtual void SetCancelled(bool cancelled) = 0;
  virtual ISimpleTranslationProgress* GetProgressObject() = 0;
  virtual void DestroyProgressWindow() = 0;
  virtual bool IsWindowRequested() = 0;
};
