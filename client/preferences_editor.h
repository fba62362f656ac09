// Running an engine's options editor over a program window: the reference that calls the newest
// editor interface, the notifier that the editor calls when its dialog closes, and the wait that
// keeps the program's messages served meanwhile.
#pragma once

#include <string>

#include "idl/options_editor.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

// The editor's interfaces, newest first; every call goes to the newest one it answers.
class PreferencesEditorRef {
 public:
  explicit PreferencesEditorRef(IUnknown* editor);

  bool Empty() const { return !unknown_; }
  // 4 … 1, 0 when the object answers none.
  int NewestVersion() const;
  void SetPreferences(IDispatch* preferences) const;
  // The title is UTF-8; the extra value goes to version 4 only.
  void ShowPreferencesDialog(LONG ownerWindow, const std::string& title, IDispatch* notifier, LONG extra) const;
  void SetFeatureSupported(const std::string& feature, bool supported) const;
  // The page the dialog opens at (E_NOINTERFACE thrown without an editor interface).
  void SetStartPage(const std::u16string& page) const;

 private:
  zr::ComPtr<IUnknown> unknown_;
  zr::ComPtr<IPreferencesEditor4> editor4_;
  zr::ComPtr<IPreferencesEditor3> editor3_;
  zr::ComPtr<IPreferencesEditor2> editor2_;
  zr::ComPtr<IPreferencesEditor> editor1_;
};

// The program window the editor's dialog stands over; it stays disabled while the dialog shows.
class EditorOwnerWindow {
 public:
  virtual ~EditorOwnerWindow() = default;
  // The handle the editor is given.
  virtual LONG Handle() = 0;
  virtual void Enable(bool enable) = 0;
};

// How the caller's thread serves its messages while it waits for the editor.
class EditorMessagePump {
 public:
  virtual ~EditorMessagePump() = default;
  // Serves one message (waiting for it); false when the program's quit message came, which the
  // pump posts again so that the program's own loop still ends.
  virtual bool PumpOne() = 0;
};

// The thread's own message queue: each message goes to the thread's apartment (the calls of
// editors in other processes and threads arrive this way).
class ThreadQueueMessagePump : public EditorMessagePump {
 public:
  bool PumpOne() override;
};

// Told by the editor that its dialog has closed: enables the owner window again and sets the
// caller's finished flag. The window is enabled again at the latest when the notifier goes.
class PreferencesEditorNotifier : public zr::ComObject<zr::DualImpl<IPreferencesEditorNotifier>> {
 public:
  PreferencesEditorNotifier(EditorOwnerWindow* owner, bool* finished) : owner_(owner), finished_(finished) {}
  // Disables the owner window (when there is one).
  void DisableOwner();
  HRESULT NoteShowPreferencesDialogFinished(IDispatch* editor) override;

 private:
  ~PreferencesEditorNotifier() override;
  void EnableOwner();

  EditorOwnerWindow* owner_;
  bool ownerEnabled_ = true;
  bool* finished_;
};

// Shows the editor's dialog over the owner window (may be null) on `preferences` and waits until
// the editor says it has closed or the program quits. True when the preferences changed (their
// change counter moved). Without an editor: alert 303 and false. `markup` tells the editor that
// the program translates SGML and HTML. The title is UTF-8. Failures of the editor's calls throw their HRESULT.
bool ShowEnginePreferencesEditor(EditorOwnerWindow* owner, IUnknown* editor, IDispatch* preferences,
                                 const std::string& title, bool markup, LONG extra, EditorMessagePump& pump);
