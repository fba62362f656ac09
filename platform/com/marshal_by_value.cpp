// The process's makers of stand-ins for objects sent by value.
#include "platform/com/marshal_by_value.h"

#include <mutex>
#include <utility>
#include <vector>

namespace zr {
namespace {

std::mutex g_makersMutex;
std::vector<std::pair<CLSID, StandInMaker>>& Makers() {
  // Built on first use, so a static initializer in another file can register before this file's
  // own statics are set up.
  static std::vector<std::pair<CLSID, StandInMaker>> makers;  // guarded by g_makersMutex
  return makers;
}

}  // namespace

bool RegisterStandInMaker(REFCLSID standInClass, StandInMaker make) {
  std::lock_guard lock(g_makersMutex);
  for (auto& [clsid, maker] : Makers()) {
    if (IsEqualGUID(clsid, standInClass)) {
      maker = make;
      return true;
    }
  }
  Makers().emplace_back(standInClass, make);
  return true;
}

StandInMaker FindStandInMaker(REFCLSID standInClass) {
  std::lock_guard lock(g_makersMutex);
  for (const auto& [clsid, maker] : Makers())
    if (IsEqualGUID(clsid, standInClass)) return maker;
  return nullptr;
}

bool AnswerAsProxyOf(IUnknown* original, REFIID riid, void** out, HRESULT* hr) {
  if (!IsEqualGUID(riid, ProxyManager::iid)) return false;
  *out = nullptr;
  *hr = original ? original->QueryInterface(riid, out) : E_NOINTERFACE;
  // True even when the query failed.
  return true;
}

}  // namespace zr
