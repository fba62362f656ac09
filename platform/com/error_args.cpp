// Texts of HRESULTs and of VARIANT arguments.
#include "platform/com/error_args.h"

#include <cinttypes>
#include <cstdio>

#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace zr {
namespace {

// Turns HRESULTs and VARIANT arguments into text and puts such text into message templates. A code
// is looked up in a constant table and falls back to bare hexadecimal digits when no row matches.
// The VARIANT functions first pick out the types that hold a code and leave the rest to
// VariantChangeType, so a caller gets a string, possibly empty, and no error result.
std::string Hex(uint32_t value) {
  // "0x", at most eight digits and the terminator take 11 bytes; %x does not pad, so 5 becomes
  // "0x5".
  char text[16];
  std::snprintf(text, sizeof text, "0x%" PRIx32, value);
  return text;
}

struct HResultRow {
  uint32_t hr;
  const char* name;
};

// Codes are kept unsigned because values from 0x80000000 up do not fit a signed 32-bit HRESULT
// without narrowing, which braces reject.
constexpr HResultRow kHResultNames[] = {
    {0x8000000A, "E_PENDING"},
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004003, "E_POINTER"},
    {0x80004004, "E_ABORT"},
    {0x80004005, "E_FAIL"},
    {0x80004018, "CO_E_CREATEPROCESS_FAILURE"},
    {0x80010001, "RPC_E_CALL_REJECTED"},
    {0x80010007, "RPC_E_SERVER_DIED"},
    {0x80010008, "RPC_E_CLIENT_DIED"},
    {0x80010101, "RPC_E_OUT_OF_RESOURCES"},
    {0x80010102, "RPC_E_ATTEMPTED_MULTITHREAD"},
    {0x80010103, "RPC_E_NOT_REGISTERED"},
    {0x80010104, "RPC_E_FAULT - RPC could not call the server or could not return the results of calling the server"},
    {0x80010105, "RPC_E_SERVERFAULT - The server threw an exception"},
    {0x80010107, "RPC_E_INVALIDMETHOD"},
    {0x80010108, "RPC_E_DISCONNECTED - The object invoked has disconnected from its clients"},
    {0x80010109, "RPC_E_RETRY - The object invoked chose not to process the call now; Try again later"},
    {0x8001010A, "RPC_E_SERVERCALL_RETRYLATER - The message filter indicated that the application is busy"},
    {0x8001010B, "RPC_E_SERVERCALL_REJECTED - The message filter rejected the call"},
    {0x8001010D,
     "RPC_E_CANTCALLOUT_ININPUTSYNCCALL - An outgoing call cannot be made since the application is dispatching an "
     "input-synchronous call"},
    {0x8001010E, "RPC_E_WRONG_THREAD"},
    {0x8002000B, "DISP_E_BADINDEX"},
    {0x80030002, "STG_E_FILENOTFOUND"},
    {0x80030021, "STG_E_LOCKVIOLATION - A lock violation has occurred"},
    {0x80030050, "STG_E_FILEALREADYEXISTS"},
    {0x800401C4, "CONVERT10_E_STG_FMT"},
    {0x80070005, "E_ACCESSDENIED"},
    {0x80070006, "E_HANDLE"},
    {0x8007000E, "E_OUTOFMEMORY"},
    {0x80070057, "E_INVALIDARG"},
};

}  // namespace

std::string HResultName(HRESULT hr) {
  for (const HResultRow& row : kHResultNames)
    if (row.hr == static_cast<uint32_t>(hr)) return row.name;
  return Hex(static_cast<uint32_t>(hr));
}

std::string ErrorArgText(const VARIANT* arg) {
  if (!arg) return {};
  // Tested before the conversion below, which would give decimal text: a VT_I4 of 255 must read
  // "0xff", not "255".
  if (V_VT(arg) == VT_I4) return Hex(static_cast<uint32_t>(V_I4(arg)));
  if (V_VT(arg) == VT_ERROR) return Hex(static_cast<uint32_t>(V_ERROR(arg)));
  Variant text;
  if (FAILED(VariantChangeType(text.Get(), arg, 0, VT_BSTR))) return {};
  BSTR value = V_BSTR(text.Get());
  // The length comes from the BSTR, so embedded nulls are kept and a null BSTR counts as empty.
  return FromUtf16(std::u16string_view(value, SysStringLen(value)), CP_ACP);
}

std::string ErrorArgHResultText(const VARIANT* arg) {
  // A null argument fails both tests and reaches ErrorArgText, which answers it with an empty
  // string.
  if (arg && V_VT(arg) == VT_I4) return HResultName(V_I4(arg));
  if (arg && V_VT(arg) == VT_ERROR) return HResultName(V_ERROR(arg));
  return ErrorArgText(arg);
}

// Works in one pass over the template, so a "%s" inside an inserted text is not expanded again.
// "%s: %s%s" with "a" and "b" gives "a: b".
std::string FillMessage(std::string_view message, std::string_view first, std::string_view second) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < message.size(); ++i) {
    // The bounds test lets a final '%' be copied as it is, like any other '%' without an 's' after
    // it.
    if (message[i] == '%' && i + 1 < message.size() && message[i + 1] == 's') {
      out += used == 0 ? first : used == 1 ? second : std::string_view();
      ++used;
      // Skips the 's'; the loop's own increment passes the '%'.
      ++i;
    } else {
      out += message[i];
    }
  }
  return out;
}

}  // namespace zr
