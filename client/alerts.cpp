// The alert hook.
#include "client/alerts.h"

#include <mutex>

namespace {

// The one installed hook, guarded by its own mutex.
std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
AlertHook& Hook() {
  static AlertHook hook;
  return hook;
}

}  // namespace

void SetAlertHook(AlertHook hook) {
  std::lock_guard<std::mutex> hold(HookMutex());
  Hook() = std::move(hook);
}

void ShowAlert(int alert, const std::string& first, const std::string& second) {
  AlertHook hook;
  {
    std::lock_guard<std::mutex> hold(HookMutex());
    hook = Hook();
  }
  if (hook) hook(alert, first, second);
}
