// Mapping of exceptions to COM results at the engine's boundary.
#include "engine/server/com_boundary.h"

#include <new>

#include "engine/server/error_table.h"
#include "engine/text/user_canceled_exception.h"

HRESULT CaughtComResult() {
  try {
    throw;
  } catch (const UserCanceledException&) {
    return E_ABORT;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (HRESULT hr) {
    return hr == E_ALREADY_REPORTED ? E_FAIL : hr;
  } catch (...) {
    return E_FAIL;
  }
}
