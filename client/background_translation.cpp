// Starting and stopping background translations.
#include "client/background_translation.h"

#include "idl/engine.idl.h"
#include "platform/com/com_error.h"

// Picks the way to start and to stop a translation by asking the object which interfaces it has,
// newest first. The first QueryInterface that succeeds settles the choice: a start that then fails
// is thrown, not tried again on an older interface. The returned pointer is what
// TerminateBackgroundTranslation takes, and that accepts null.
zr::ComPtr<IDispatch> StartBackgroundTranslation(IDispatch* engine, IDispatch* source, IDispatch* sink,
                                                 IDispatch* progress, IDispatch* errors, IDispatch* startContext) {
  zr::ComPtr<IDispatch> translation;
  zr::ComPtr<ITranslationEngine3> engine3;
  zr::ComPtr<ITranslationEngine2> engine2;
  zr::ComPtr<ITranslationEngine> engine1;
  if (!engine) throw zr::ComError(E_NOINTERFACE);
  if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine3, engine3.ReleaseAndGetVoidAddress()))) {
    // This StartTranslation has no argument for the error interface, so it has to be set before
    // the start.
    zr::ThrowIfFailed(engine3->put_errorInterface(errors));
    zr::ThrowIfFailed(engine3->StartTranslation(source, sink, progress, startContext, translation.GetAddressOf()));
  } else if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine2, engine2.ReleaseAndGetVoidAddress()))) {
    zr::ThrowIfFailed(engine2->StartTranslation(source, sink, progress, errors, translation.GetAddressOf()));
  } else if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine, engine1.ReleaseAndGetVoidAddress()))) {
    zr::ThrowIfFailed(engine1->StartTranslation(source, sink, progress, errors, translation.GetAddressOf()));
  } else {
    throw zr::ComError(E_NOINTERFACE);
  }
  return translation;
}

void TerminateBackgroundTranslation(IDispatch* translation) {
  if (!translation) return;
  // The smart pointers release the queried references on return; the caller's own reference is
  // left alone.
  zr::ComPtr<IBackgroundTranslation2> newer;
  zr::ComPtr<IBackgroundTranslation> older;
  if (SUCCEEDED(translation->QueryInterface(IID_IBackgroundTranslation2, newer.ReleaseAndGetVoidAddress())))
    newer->Terminate();
  else if (SUCCEEDED(translation->QueryInterface(IID_IBackgroundTranslation, older.ReleaseAndGetVoidAddress())))
    older->Terminate();
}
