// The engine preferences a batch job may change, taken before the job and given back after it, so
// that the settings of one file do not outlast its job.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "batch/batch_app.h"
#include "platform/com/oleauto.h"

// Preference name to value, both UTF-8, ordered by the bytes of the name.
using EngineOptionsSnapshot = std::map<std::string, std::string>;

// What the current engine's preferences object held when a snapshot was last taken or given back,
// with the object's change count then. Every put of a new value counts a change, so while the
// count stays the object still holds these values: the next snapshot is taken from here, and a
// job that changed nothing has nothing to give back. That spares a job some forty calls into the
// engine's process. The object is known by the engine suite's serial and its address, so the memo
// holds no reference to it; empty when the object keeps no count.
struct EngineOptionsMemo {
  uint64_t serial = 0;
  const IDispatch* object = nullptr;  // compared only
  LONG changeCount = 0;
  EngineOptionsSnapshot values;

  void Forget() {
    serial = 0;
    object = nullptr;
    values.clear();
  }
};

// Fills an empty snapshot from the current engine's preferences: the option preferences that can
// be read (others are left out), "SGMLPublicDocTypeID", and the dictionaries "Dictionary_0" … up
// to the first empty one, always ending with an empty one so that a dictionary a job adds after
// the last is cut off again. Never throws for a preference that cannot be read. With a memo of
// the same object whose change count has not moved, the snapshot is the memo's values; else it is
// read and the memo renewed.
void SnapshotEngineOptions(BatchApp& app, EngineOptionsSnapshot& snapshot, EngineOptionsMemo* memo = nullptr);
// Writes every entry back in key order; a failing write throws its HRESULT. With the memo of this
// snapshot, nothing is written while the object's change count has not moved since; after writing,
// the memo takes the new count and what a fresh snapshot would read (the options the snapshot
// lacked are read again: a job may have made one).
void WriteBackEngineOptions(BatchApp& app, const EngineOptionsSnapshot& snapshot, EngineOptionsMemo* memo = nullptr);
