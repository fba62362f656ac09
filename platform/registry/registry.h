// Registry calls with Windows' names and meanings: hives, keys, typed values, change notification.
//
// Three hives: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each one SQLite
// database in the per-user registry folder ($ZR_REGISTRY_DIR, else
// $XDG_DATA_HOME/zorvander/registry, else ~/.local/share/zorvander/registry), created on first use.
// Key and value names compare without regard to letter case and keep the case they were created
// with; "\" separates the names of a key path. Every write is one transaction, so several threads
// and processes may use the registry at once.
//
// Every call returns its LONG error code (ERROR_SUCCESS …) rather than setting the last error.
// A damaged or unreadable database gives ERROR_BADDB (or ERROR_CANTOPEN, ERROR_CANTWRITE,
// ERROR_REGISTRY_IO_FAILED) with a message on standard error.
//
// The W forms take UTF-16 names; the A forms take names and string data in the ANSI code page
// (GetACP) and convert string values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) both ways.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/types.h"

struct HKEY__;
using HKEY = HKEY__*;  // an open key; closed by RegCloseKey
using PHKEY = HKEY*;
using REGSAM = DWORD;  // access rights asked for a key handle

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

// Error codes of the registry (platform/kernel/errors.h has the general ones).
constexpr DWORD ERROR_BADDB = 1009;               // a hive database is damaged or not one of ours
constexpr DWORD ERROR_CANTOPEN = 1011;            // a hive database cannot be opened or created
constexpr DWORD ERROR_CANTWRITE = 1013;           // a hive database is read-only
constexpr DWORD ERROR_REGISTRY_IO_FAILED = 1016;  // reading or writing a hive database failed
constexpr DWORD ERROR_KEY_DELETED = 1018;         // the key of the handle was deleted

// Access rights. A handle keeps the rights it was opened with; a call that needs a right the
// handle lacks fails with ERROR_ACCESS_DENIED. The predefined keys have every right.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;         // RegQueryValueEx, RegEnumValue, RegQueryInfoKey
constexpr REGSAM KEY_SET_VALUE = 0x0002;           // RegSetValueEx, RegDeleteValue
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;      // RegCreateKeyEx when it creates a key
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;  // RegEnumKeyEx, RegQueryInfoKey
constexpr REGSAM KEY_NOTIFY = 0x0010;              // RegNotifyChangeKeyValue
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;  // accepted and ignored: there is one view
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM DELETE = 0x00010000;  // with KEY_ENUMERATE_SUB_KEYS and KEY_QUERY_VALUE: RegDeleteTree
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM WRITE_DAC = 0x00040000;
constexpr REGSAM WRITE_OWNER = 0x00080000;
constexpr REGSAM KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
constexpr REGSAM KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;  // grants every right

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// RegCreateKeyEx options and dispositions. Volatile keys are not supported
// (ERROR_INVALID_PARAMETER).
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// RegNotifyChangeKeyValue filters.
constexpr DWORD REG_NOTIFY_CHANGE_NAME = 0x1;        // a subkey was added or deleted
constexpr DWORD REG_NOTIFY_CHANGE_ATTRIBUTES = 0x2;  // accepted; keys have no attributes here
constexpr DWORD REG_NOTIFY_CHANGE_LAST_SET = 0x4;    // a value was set or deleted
constexpr DWORD REG_NOTIFY_CHANGE_SECURITY = 0x8;    // accepted; keys have no security here
constexpr DWORD REG_NOTIFY_THREAD_AGNOSTIC = 0x10000000;

using PFILETIME = FILETIME*;

// Opens the key lpSubKey below hKey (hKey itself again when lpSubKey is null or empty) with the
// rights samDesired. ERROR_FILE_NOT_FOUND when a key of the path is missing, ERROR_BAD_PATHNAME
// for a path that starts with "\" or has an empty name in it.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);

// Opens lpSubKey below hKey, creating every missing key of the path in one transaction. Creating
// needs KEY_CREATE_SUB_KEY on hKey; opening an existing key does not. *lpdwDisposition (when not
// null) receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. lpClass and lpSecurityAttributes
// are ignored.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);

// Closes a key handle; a pending change notification on it is signalled. Closing a predefined
// key does nothing. ERROR_INVALID_HANDLE for an unknown or closed handle.
LONG RegCloseKey(HKEY hKey);

// Reads a value (the default value when lpValueName is null or empty). With lpData null the size
// alone is returned in *lpcbData. A buffer too small gives ERROR_MORE_DATA with the needed size
// in *lpcbData and the buffer untouched; *lpType is set in both cases. A string value stored
// without its terminator reads with one added (and counted in the size), so a buffer sized by a
// size query always receives a terminated string.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);

// Writes a value: exactly cbData bytes of lpData with the type dwType (the type is a label; the
// data is stored as given). A value that exists keeps its place in the enumeration order.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);

// Deletes the key lpSubKey below hKey with its values; a key that has subkeys is not deleted
// (ERROR_ACCESS_DENIED). The rights of hKey do not matter.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);

// Deletes lpSubKey below hKey with everything below it; with lpSubKey null, deletes every subkey
// and value of hKey and keeps hKey. Needs DELETE, KEY_ENUMERATE_SUB_KEYS and KEY_QUERY_VALUE.
LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);

// The name of subkey dwIndex (subkeys in order of their upper-cased names). *lpcchName holds the
// buffer size in characters with the terminator and receives the name's length without it.
// ERROR_NO_MORE_ITEMS past the last subkey; ERROR_MORE_DATA when the name does not fit.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);

// Name, type and data of value dwIndex (values in the order they were first written). Sizes as
// in RegEnumKeyEx for the name and RegQueryValueEx for the data.
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

// Counts and largest sizes of a key's subkeys and values (name lengths in characters without the
// terminator; the data size is at least what a read of any value returns) and its last write
// time. Keys have no class (empty) and no security descriptor (size 0).
LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                      LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

// Asks to be told of the next change of the key (with bWatchSubtree, of any key below it too)
// that matches dwNotifyFilter. Asynchronous: hEvent (an event of platform/kernel) is set once
// when the change happens, also when it was made by another process (seen within a quarter
// second), when the key is deleted and when hKey is closed; a change made after the previous
// notification of the same handle and before this call is reported at once. A request of a handle
// and event whose notification is still pending replaces that one. Synchronous (without
// fAsynchronous): returns when the change happens. Needs KEY_NOTIFY.
LONG RegNotifyChangeKeyValue(HKEY hKey, BOOL bWatchSubtree, DWORD dwNotifyFilter, HANDLE hEvent, BOOL fAsynchronous);

namespace zr {

// Longest key name and value name, in characters (ERROR_INVALID_PARAMETER beyond).
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;

// Closes every hive database and forgets every open key handle and pending notification; the
// next call opens the databases in the folder that the environment names then. For tests and
// tools that switch between registries; no other thread may be using the registry meanwhile.
void ResetRegistry();

// The number of change notifications (RegNotifyChangeKeyValue) pending in this process.
size_t PendingRegistryNotifications();

// The folder that holds the hive databases, as the environment names it now.
std::string RegistryFolder();

}  // namespace zr
