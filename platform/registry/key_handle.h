// What an open key handle refers to: a hive, a key of it and the rights the handle was opened with.
#pragma once

#include <mutex>
#include <optional>

#include "platform/registry/hive.h"
#include "platform/registry/registry.h"

namespace zr {

struct KeyHandle {
  KeyHandle(Hive* hive, KeyId key, REGSAM access) : hive(hive), key(key), access(access) {}

  Hive* const hive;  // owned by the process-wide registry state
  const KeyId key;
  const REGSAM access;

  std::mutex enumMutex;  // guards the two cursors
  EnumCursor subkeyCursor;
  EnumCursor valueCursor;

  // The key's change counters when its last change notification fired (or when notification was
  // first asked for); guarded by the ChangeNotifier's mutex.
  std::optional<KeySerials> baseline;
};

}  // namespace zr
