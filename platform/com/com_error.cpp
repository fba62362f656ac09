// The COM-result exception and its mapping at COM entry points.
#include "platform/com/com_error.h"

#include <cstdio>
#include <new>

namespace zr {

namespace {

std::string MessageFor(HRESULT hr, const std::string& message) {
  if (!message.empty()) return message;
  char text[32];
  // The text takes 21 bytes with its terminator, so it fits the buffer; E_FAIL, for example, gives
  // "COM error 0x80004005".
  std::snprintf(text, sizeof text, "COM error 0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

ComError::ComError(HRESULT hr, const std::string& message) : std::runtime_error(MessageFor(hr, message)), hr_(hr) {}

HRESULT ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw ComError(hr);
  return hr;
}

HRESULT CaughtComResult(HRESULT other, HRESULT outOfMemory) {
  try {
    // Rethrows the exception the caller is handling so that the clauses below can sort it by type;
    // with none being handled, this ends the process through std::terminate.
    throw;
  } catch (const ComError& error) {
    return error.Result();
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  } catch (...) {
    return other;
  }
}

}  // namespace zr
